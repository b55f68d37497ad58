/*
 * Builds the wording of the table's pickers, footer, buttons and status cells in English or
 * Estonian. The functions keep no state: each call picks the language again through `localized`
 * and reads what it needs from its arguments, so callers ask again to follow a change. Numbers
 * that can have a decimal part go through `decimalMark`.
 */
#include "views/ltcfiles/LTCFileTexts.hpp"

#include "platform/LanguageFlag.hpp"

namespace tickwell::LTCFileTexts {

namespace {

// Numbers are written with "." or "," as given; the language decides which one is shown.
QString decimalMark(const QString& text) {
    // Two copies, because `replace` changes the string in place and both variants are handed to
    // `localized`.
    QString english = text;
    QString estonian = text;
    return localized(english.replace(QLatin1Char(','), QLatin1Char('.')), estonian.replace(QLatin1Char('.'), QLatin1Char(',')));
}

}  // namespace

QString rateOption(FrameRate rate) {
    // The label is passed with its length, so it need not end in a null character.
    return decimalMark(QString::fromUtf8(rate.label().data(), static_cast<qsizetype>(rate.label().size()))) +
           QStringLiteral(" fps");
}

QString sampleRateOption(int sampleRate) {
    // The general case divides whole numbers, which would turn 44100 into 44; 48000 gives 48
    // without loss.
    if (sampleRate == 44100) return decimalMark(QStringLiteral("44.1")) + QStringLiteral(" kHz");
    return QString::number(sampleRate / 1000) + QStringLiteral(" kHz");
}

QString levelOption(double level) {
    // The sign is set apart from the digits so that a true minus sign stands there instead of a
    // hyphen: -18 becomes "−18.0 dBFS", or "−18,0 dBFS" in Estonian.
    const QString sign = level < 0 ? QStringLiteral("\u2212") : QString();
    return sign + decimalMark(QString::asprintf("%.1f", level < 0 ? -level : level)) + QStringLiteral(" dBFS");
}

Footer footer(const LTCFileMaker& maker) {
    // The maker's notice is shown as it comes, without a choice of language here.
    if (maker.notice()) return {QString::fromStdString(*maker.notice()), Footer::Style::notice};
    // Overlaps are asked for afresh, so the warning goes away with the refresh after the last one
    // is resolved.
    if (!maker.overlaps().empty()) {
        return {localized(QStringLiteral("Red rows overlap in time. Change their start or length."),
                          QStringLiteral("Punased read kattuvad ajas. Muuda nende algust või pikkust.")),
                Footer::Style::warning};
    }
    const QString hours = QString::number(maker.maxHours());
    return {localized(QStringLiteral("Length is m:ss, up to ") + hours +
                          QStringLiteral(" h. Paste a column (e.g. from a spreadsheet) into a field to fill rows downward. Select rows "
                                         "by dragging from an empty area, Shift/Ctrl-click, Ctrl+A; Delete removes them."),
                      QStringLiteral("Pikkus on kujul m:ss, kuni ") + hours +
                          QStringLiteral(" h. Kleebi väljale veerg (nt tabelist), et täita read allapoole. Ridu vali tühjalt kohalt "
                                         "lohistades, Shift/Ctrl-klõpsuga või Ctrl+A; Delete eemaldab.")),
            Footer::Style::help};
}

QString createTitle(std::size_t rows) {
    // Zero rows take the plural form below: "Create 0 files".
    if (rows == 1) return localized(QStringLiteral("Create file"), QStringLiteral("Tee fail"));
    const QString count = QString::number(rows);
    return localized(QStringLiteral("Create ") + count + QStringLiteral(" files"), QStringLiteral("Tee ") + count + QStringLiteral(" faili"));
}

QString deleteSelectedTitle(std::size_t selected) {
    return localized(QStringLiteral("Delete selected ("), QStringLiteral("Eemalda valitud (")) + QString::number(selected) +
           QStringLiteral(")");
}

QString status(const LTCFileMaker::Status* status) {
    if (status == nullptr) return {};
    switch (status->kind) {
        case LTCFileMaker::Status::Kind::working: return localized(QStringLiteral("Working"), QStringLiteral("Teen"));
        case LTCFileMaker::Status::Kind::ok: return localized(QStringLiteral("Checked"), QStringLiteral("Kontrollitud"));
        // The text of a failure comes from the maker as it stands.
        case LTCFileMaker::Status::Kind::failed: return QString::fromStdString(status->text);
    }
    return {};
}

}  // namespace tickwell::LTCFileTexts
