/*
 * Builds a slide deck from a list of colours and tells from a picture whether a given colour is on
 * show. MakeDeck writes the slides as one flat XML file, has headless LibreOffice convert it and
 * hands back the path of the result. SlideColours supplies colours for it, and ShowsColour
 * compares one of them with the middle of a picture, which works because each slide is a single
 * rectangle as large as the page.
 */
#include "test_decks.h"

#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "harness/run_command.h"
#include "platform/office/office_run.h"

namespace officetest {

std::string MakeDeck(const std::string& folder, const std::string& name,
                     const std::vector<QColor>& colours, const std::string& format,
                     std::string* error) {
    std::string styles, pages;
    for (std::size_t i = 0; i < colours.size(); ++i) {
        // Styles count from 0 and page names from 1: the first slide is page s1, drawn with style
        // gr0.
        const std::string id = std::to_string(i);
        styles += "<style:style style:name=\"gr" + id +
                  "\" style:family=\"graphic\"><style:graphic-properties draw:fill=\"solid\" "
                  "draw:fill-color=\"" +
                  colours[i].name().toStdString() + "\" draw:stroke=\"none\"/></style:style>";
        pages += "<draw:page draw:name=\"s" + std::to_string(i + 1) +
                 "\" draw:master-page-name=\"Default\"><draw:rect draw:style-name=\"gr" + id +
                 "\" svg:x=\"0cm\" svg:y=\"0cm\" svg:width=\"28cm\" "
                 "svg:height=\"15.75cm\"/></draw:page>";
    }
    const std::string flat = folder + "/" + name + ".fodp";
    std::ofstream(flat)
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<office:document "
           "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
           "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
           "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
           "xmlns:presentation=\"urn:oasis:names:tc:opendocument:xmlns:presentation:1.0\" "
           "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
           "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\" "
           "office:version=\"1.2\" "
           "office:mimetype=\"application/vnd.oasis.opendocument.presentation\">"
           "<office:automatic-styles><style:page-layout style:name=\"PM1\">"
           "<style:page-layout-properties fo:margin-top=\"0cm\" fo:margin-bottom=\"0cm\" "
           "fo:margin-left=\"0cm\" fo:margin-right=\"0cm\" fo:page-width=\"28cm\" "
           "fo:page-height=\"15.75cm\" style:print-orientation=\"landscape\"/>"
           "</style:page-layout>"
        << styles
        << "</office:automatic-styles><office:master-styles><style:master-page "
           "style:name=\"Default\" style:page-layout-name=\"PM1\"/></office:master-styles>"
           "<office:body><office:presentation>"
        << pages << "</office:presentation></office:body></office:document>\n";
    const std::string soffice = crest::office::FindSoffice();
    if (soffice.empty()) {
        if (error) *error = "LibreOffice is not installed";
        return {};
    }
    // The profile under the folder keeps this run apart from an office already running on the
    // user's own profile, which could otherwise take the request over.
    const auto made = crest::harness::RunCommand(
        {soffice, "-env:UserInstallation=file://" + folder + "/deck-maker", "--headless",
         "--convert-to", format, "--outdir", folder, flat},
        std::chrono::seconds(180));
    const std::string deck = folder + "/" + name + "." + format;
    std::error_code ec;
    // The source is removed whether or not the conversion worked, and the error_code overload
    // keeps a failed removal from throwing.
    std::filesystem::remove(flat, ec);
    // Success is judged by the deck being there; LibreOffice's output serves as the reason when it
    // is not.
    if (!std::filesystem::exists(deck)) {
        if (error) *error = made.output;
        return {};
    }
    return deck;
}

std::vector<QColor> SlideColours(int count) {
    std::vector<QColor> colours;
    // Hues step by 47 degrees and wrap round the circle: index 7 gets 329, index 8 gets 376 % 360
    // = 16.
    for (int i = 0; i < count; ++i) colours.push_back(QColor::fromHsv((i * 47) % 360, 255, 230));
    return colours;
}

bool ShowsColour(const QImage& picture, const QColor& colour) {
    if (picture.isNull()) return false;
    const QColor c = picture.pixelColor(picture.width() / 2, picture.height() / 2);
    // Conversion and drawing may shift a colour a little, so each channel may be off by up to 23.
    // The first two slide colours, hues 0 and 47, differ by about 180 in green, far beyond that.
    return std::abs(c.red() - colour.red()) < 24 && std::abs(c.green() - colour.green()) < 24 &&
           std::abs(c.blue() - colour.blue()) < 24;
}

}  // namespace officetest
