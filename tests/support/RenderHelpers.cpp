/*
 * Runs a test's drawing code on a white in-memory image and keeps the picture together with the
 * canvas's text log, so that tests can look up printed texts and count pixels by exact colour.
 */
#include "tests/support/RenderHelpers.h"

#include "tests/support/TestFiles.h"

#include <QDir>

namespace charting_tests {

std::vector<charting::PrintedText> Rendered::find(const QString& text) const {
    std::vector<charting::PrintedText> found;
    for (const auto& t : texts)
        if (t.text == text) found.push_back(t);
    return found;
}

std::optional<charting::PrintedText> Rendered::first(const QString& text) const {
    const auto found = find(text);
    if (found.empty()) return std::nullopt;
    return found.front();
}

int Rendered::countInColumn(int x, int y0, int y1, const QColor& colour) const {
    int n = 0;
    // The comparison adds 1 for a match and 0 otherwise; a segment whose end lies before its start
    // counts 0.
    for (int y = y0; y <= y1; ++y) n += image.pixelColor(x, y) == colour;
    return n;
}

int Rendered::countInRow(int y, int x0, int x1, const QColor& colour) const {
    int n = 0;
    for (int x = x0; x <= x1; ++x) n += image.pixelColor(x, y) == colour;
    return n;
}

void Rendered::save(const QString& fileName) const {
    image.save(QDir(testing_support::testOutputDir()).filePath(fileName));
}

Rendered render(int width, int height, const std::function<void(charting::Canvas&)>& draw) {
    Rendered r;
    r.image = QImage(width, height, QImage::Format_RGB32);
    r.image.fill(Qt::white);
    {
        // The canvas holds pointers to the image and the texts, so this scope ends it before the
        // result is handed back.
        charting::Canvas canvas(&r.image);
        canvas.setTextLog(&r.texts);
        draw(canvas);
    }
    return r;
}

}  // namespace charting_tests
