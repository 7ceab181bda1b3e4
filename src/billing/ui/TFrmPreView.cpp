/*
 * Print preview dialog around a PrintableDocument. A QPrintPreviewWidget renders the document
 * through paintRequested on a high-resolution printer set to the document's page layout. A tool
 * bar holds buttons for zoom, paging, printing, PDF export and closing. The dialog owns the
 * document and the printer, and the PDF path comes from the injected chooser. Each time the window
 * is activated, the zoom is reset to actual size.
 */
#include "billing/ui/TFrmPreView.h"

#include "framework/Messages.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

TFrmPreView::TFrmPreView(std::unique_ptr<PrintableDocument> document, const QString& title, FileChooser chooseFile,
                         QWidget* parent)
    : QDialog(parent), m_document(std::move(document)), m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution)),
      m_title(title), m_chooseFile(std::move(chooseFile))
{
    setObjectName(QStringLiteral("TFrmPreView"));
    setWindowTitle(QStringLiteral("Custom preview"));
    // The page layout is set before the preview widget is created over this printer, so the
    // preview pages use it.
    m_printer->setPageLayout(m_document->pageLayout());
    m_printer->setDocName(title);
    auto* layout = new QVBoxLayout(this);
    m_bar = new QWidget(this);
    auto* bar = new QHBoxLayout(m_bar);
    bar->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_bar);
    m_preview = new QPrintPreviewWidget(m_printer.get(), this);
    m_preview->setObjectName(QStringLiteral("preview"));
    // The preview asks for a fresh rendering whenever it needs one; the document draws onto the
    // printer it is given.
    connect(m_preview, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* printer) { m_document->print(printer); });
    layout->addWidget(m_preview, 1);

    // The button group is exclusive, so only one zoom mode shows as checked.
    auto* zoom = new QButtonGroup(this);
    const auto zoomButton = [this, zoom](const QString& name, const QString& text, const std::function<void()>& run) {
        QToolButton* button = addButton(name, text, run);
        button->setCheckable(true);
        zoom->addButton(button);
        return button;
    };
    zoomButton(QStringLiteral("wholePage"), QStringLiteral("适合窗口"), [this] { m_preview->fitInView(); });
    zoomButton(QStringLiteral("actualSize"), QStringLiteral("实际大小"), [this] {
        m_preview->setZoomMode(QPrintPreviewWidget::CustomZoom);
        m_preview->setZoomFactor(1.0);
        // At actual size the page is taller than the window: show its top, where a document begins.
        if (auto* view = m_preview->findChild<QGraphicsView*>())
            view->verticalScrollBar()->setValue(view->verticalScrollBar()->minimum());
    })->setChecked(true);
    zoomButton(QStringLiteral("pageWidth"), QStringLiteral("适合宽度"), [this] { m_preview->fitToWidth(); })->setVisible(false);
    addButton(QStringLiteral("firstPage"), QStringLiteral("第一页"), [this] { m_preview->setCurrentPage(1); });
    addButton(QStringLiteral("previousPage"), QStringLiteral("上一页"),
              [this] { m_preview->setCurrentPage(std::max(1, m_preview->currentPage() - 1)); });
    addButton(QStringLiteral("nextPage"), QStringLiteral("下一页"),
              [this] { m_preview->setCurrentPage(std::min(m_preview->pageCount(), m_preview->currentPage() + 1)); });
    addButton(QStringLiteral("lastPage"), QStringLiteral("最后一页"), [this] { m_preview->setCurrentPage(m_preview->pageCount()); });
    addButton(QStringLiteral("print"), QStringLiteral("打印"), [this] { print(); });
    addButton(QStringLiteral("exportPdf"), QStringLiteral("导出PDF"), [this] { exportPdf(); });
    addButton(QStringLiteral("close"), QStringLiteral("关闭"), [this] { reject(); });
    bar->addStretch();
    m_preview->setFocus();
    resize(1000, 680);
}

TFrmPreView::~TFrmPreView() = default;

QToolButton* TFrmPreView::addButton(const QString& name, const QString& text, const std::function<void()>& run)
{
    auto* button = new QToolButton(m_bar);
    button->setObjectName(name);
    button->setText(text);
    button->setToolTip(text);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    connect(button, &QToolButton::clicked, this, run);
    // The cast relies on m_bar's layout being the QHBoxLayout made in the constructor. Buttons
    // appear in the order added, before the stretch added last.
    static_cast<QHBoxLayout*>(m_bar->layout())->addWidget(button);
    return button;
}

// Looks the button up by object name; the result is null when no child has that name.
QToolButton* TFrmPreView::button(const QString& name) const { return findChild<QToolButton*>(name); }

void TFrmPreView::print()
{
    // The dialog edits the same printer the preview uses, so settings chosen here carry into later
    // previews and prints.
    QPrintDialog dialog(m_printer.get(), this);
    if (dialog.exec() == QDialog::Accepted)
        m_document->print(m_printer.get());
}

void TFrmPreView::exportPdf()
{
    const QString path = m_chooseFile(this, m_title + QStringLiteral(".pdf"));
    // An empty path means the chooser was cancelled; the suggested name is the title plus .pdf.
    if (path.isEmpty())
        return;
    Messages::current().report(m_document->writePdf(path));
}

bool TFrmPreView::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        button(QStringLiteral("actualSize"))->click();
    return QDialog::event(event);
}

void TFrmPreView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        QDialog::keyPressEvent(event);
        return;
    }
    // Escape goes to QDialog, which closes the dialog. Every other key is sent to the preview, so
    // paging and scrolling keys work even when a tool button has focus.
    QApplication::sendEvent(m_preview, event);
}
