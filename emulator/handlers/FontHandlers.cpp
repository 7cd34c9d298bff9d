// Fonts: the metrics of each, and the user font (font 9) that a font file
// replaces until the font is reset.
#include "emulator/EmulatedRegister.h"
#include "emulator/model/UserFont.h"

namespace emu {
namespace {

// State section that holds the loaded user font; while it is absent or empty, font 9 reports the
// factory font's metrics.
const QString FontSection = QStringLiteral("userFont");

// Linear search of the model's fonts by number, returning a pointer into c.model.fonts or null
// when no font has that number.
const FontDef *factoryFont(const Context &c, int number)
{
    for (const auto &f : c.model.fonts)
        if (f.number == number)
            return &f;
    return nullptr;
}

// The font as it prints now: the loaded user font in place of font 9.
std::optional<FontDef> font(const Context &c, int number)
{
    const FontDef *f = factoryFont(c, number);
    if (!f)
        return std::nullopt;
    FontDef shown = *f;
    const QJsonObject user = c.state.section(FontSection);
    // Only the character width and height are taken from the loaded font; printWidth stays the
    // factory value.
    if (number == model::UserFontNumber && !user.isEmpty()) {
        shown.charWidth = user.value(u"charWidth").toInt();
        shown.charHeight = user.value(u"charHeight").toInt();
    }
    return shown;
}

int getFontMetrics(Context &c)
{
    // FontCount is set before the lookup, so the caller gets it even when FontType names no font
    // and the call fails with BadParameter.
    c.call.set(P::FontCount, static_cast<int>(c.model.fonts.size()));
    const auto f = font(c, c.call.i(P::FontType));
    if (!f)
        return code::BadParameter;
    c.call.set(P::PrintWidth, f->printWidth);
    c.call.set(P::CharWidth, f->charWidth);
    c.call.set(P::CharHeight, f->charHeight);
    return code::Ok;
}

int loadFont(Context &c)
{
    const FontDef *slot = factoryFont(c, model::UserFontNumber);
    // A model without font 9 has no slot to load into, so the call is NotSupported rather than a
    // parameter error.
    if (!slot)
        return code::NotSupported;
    QString why;
    const auto user = model::parseUserFont(c.call.bytes(P::BlockData), &why);
    if (!user) {
        c.description = QStringLiteral("%1: %2").arg(errorDescription(code::BadParameter), why);
        return code::BadParameter;
    }
    // A glyph wider than the factory line is refused, e.g. a charWidth of 13 against a printWidth
    // of 12.
    if (user->charWidth > slot->printWidth) {
        c.description = QStringLiteral("%1: символ шире строки").arg(errorDescription(code::BadParameter));
        return code::BadParameter;
    }
    QJsonObject stored;
    stored.insert(u"charWidth", user->charWidth);
    stored.insert(u"charHeight", user->charHeight);
    stored.insert(u"hash", user->hash);
    // The stored section replaces any earlier user font as a whole, and the stored hash is what
    // readFontHash reports later.
    c.state.setSection(FontSection, stored);
    c.changed();
    return code::Ok;
}

int readFontHash(Context &c)
{
    const FontDef *slot = factoryFont(c, model::UserFontNumber);
    if (!slot)
        return code::NotSupported;
    const QJsonObject user = c.state.section(FontSection);
    // The factory font's hash is that of its own file.
    const QString hash = !user.isEmpty() ? user.value(u"hash").toString()
                                         : model::parseUserFont(model::makeUserFont(slot->charWidth, slot->charHeight))->hash;
    c.call.set(P::FontHashHex, hash);
    return code::Ok;
}

int resetFont(Context &c)
{
    if (!factoryFont(c, model::UserFontNumber))
        return code::NotSupported;
    // With the section gone, font() falls back to the factory metrics and readFontHash to the
    // factory file's hash.
    c.state.sections.remove(FontSection);
    c.changed();
    return code::Ok;
}

} // namespace

void addFontHandlers(HandlerTable &t)
{
    t.add(MethodId::GetFontMetrics, getFontMetrics);
    t.add(MethodId::LoadFont, loadFont);
    t.add(MethodId::ReadFontHash, readFontHash);
    t.add(MethodId::ResetFont, resetFont);
}

} // namespace emu
