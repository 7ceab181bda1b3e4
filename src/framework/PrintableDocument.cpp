/*
 * Lays HTML out with QTextDocument in the program's fonts and prints it on A4 portrait or A5
 * landscape pages, either to a paged device or into a PDF file. writePdf prints through a
 * QPdfWriter, then reads the finished file back and rewrites its text layer with PdfTextLayer, so
 * that radicals become the ideographs they are drawn as.
 */
#include "framework/PrintableDocument.h"

#include "framework/PdfTextLayer.h"
#include "framework/ProgramFont.h"

#include <QFile>
#include <QFont>
#include <QPageSize>
#include <QPdfWriter>
#include <QAbstractTextDocumentLayout>
#include <QTextDocument>

PrintableDocument::PrintableDocument(const QString& html, Paper paper, const QString& title)
    : m_text(std::make_unique<QTextDocument>()), m_paper(paper), m_title(title)
{
    QFont font;
    font.setFamilies(ProgramFont::families());
    // 9-point text with no document margin; the page margins come from pageLayout instead.
    font.setPointSizeF(9);
    m_text->setDefaultFont(font);
    m_text->setDocumentMargin(0);
    m_text->setDefaultStyleSheet(QStringLiteral("p { margin-top: 2px; margin-bottom: 2px; }"));
    m_text->setHtml(html);
}

PrintableDocument::~PrintableDocument() = default;

QPageLayout PrintableDocument::pageLayout() const
{
    const bool a4 = m_paper == Paper::A4Portrait;
    // Margins are 12 mm left and right and 10 mm top and bottom, on both paper sizes.
    return QPageLayout(QPageSize(a4 ? QPageSize::A4 : QPageSize::A5), a4 ? QPageLayout::Portrait : QPageLayout::Landscape,
                       QMarginsF(12, 10, 12, 10), QPageLayout::Millimeter);
}

void PrintableDocument::print(QPagedPaintDevice* device) const
{
    // The device's layout must be set first, because the page size below is taken from the paint
    // rectangle at its resolution.
    device->setPageLayout(pageLayout());
    // Laid out in the device's own pixels on the page's printable area: the page layout's margins
    // and no page numbers of QTextDocument's own.
    m_text->documentLayout()->setPaintDevice(device);
    m_text->setPageSize(pageLayout().paintRectPixels(device->logicalDpiX()).size());
    m_text->print(device);
    // The layout is detached again, since the device may be destroyed after printing, as the
    // writer in writePdf is.
    m_text->documentLayout()->setPaintDevice(nullptr);
}

int PrintableDocument::pageCount() const { return m_text->pageCount(); }

Status PrintableDocument::writePdf(const QString& path) const
{
    QPdfWriter writer(path);
    writer.setTitle(m_title);
    writer.setCreator(QStringLiteral("鹿鸣庐(厂房版)"));
    // At 300 dpi the layout is done in 300-dpi pixels, through print.
    writer.setResolution(300);
    print(&writer);
    QFile file(path);
    // An empty or unopenable file means the writer produced nothing.
    if (!file.open(QIODevice::ReadWrite) || file.size() == 0)
        return Status::failure(QStringLiteral("无法写入PDF文件：%1").arg(path));
    const QByteArray written = file.readAll();
    const QByteArray mended = PdfTextLayer::withIdeographs(written, PdfTextLayer::programFontIdeographs());
    // The mended text is as long as the original, so writing from the start over the file replaces
    // it fully without truncation. Nothing is written when no radical was found.
    if (mended != written && (!file.seek(0) || file.write(mended) != mended.size()))
        return Status::failure(QStringLiteral("无法写入PDF文件：%1").arg(path));
    return Status::success();
}
