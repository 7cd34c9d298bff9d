#pragma once
// The built-in emulator as the component sees it. The component owns this
// interface and links no emulator of its own: a program that offers the
// built-in emulator links the library that provides builtInEmulator() (the
// emulator's kassio_builtin_emulator).

#include <QString>

#include <memory>
#include <vector>

namespace kassio {

class Link;

class BuiltInEmulator
{
public:
    struct Model {
        int id = 0;
        QString description;
    };

    virtual ~BuiltInEmulator() = default;

    // The state file the port map's emulator entry uses when it names none.
    virtual QString defaultStateFile() const = 0;
    // A link to the register kept in stateFile, served in this process.
    virtual std::unique_ptr<Link> makeLink(const QString &stateFile) const = 0;

    // The properties dialog's service actions. Each is one transaction and
    // returns false with the reason in *error.
    virtual std::vector<Model> models() const = 0;
    // The model of the register in stateFile; 0 when it cannot be read.
    virtual int modelOf(const QString &stateFile) const = 0;
    virtual bool factoryReset(const QString &stateFile, int modelId, QString *error) const = 0;
    virtual bool newFiscalDrive(const QString &stateFile, QString *error) const = 0;
};

const BuiltInEmulator &builtInEmulator();

} // namespace kassio
