#pragma once
// CRC-32 as zlib computes it (reflected polynomial EDB88320h, initial value
// FFFFFFFFh, final complement): the check value of the files the programs
// write for other programs to read.

#include <QByteArrayView>
#include <QtGlobal>

namespace kassio {

// 'crc' carries the value over a previous part, so a file can be checked in
// pieces: crc32(b, crc32(a)) == crc32(a + b).
quint32 crc32(QByteArrayView data, quint32 crc = 0);

} // namespace kassio
