#include "framework/Dialog.h"

#include <QApplication>
#include <algorithm>
#include <QEventLoop>
#include <QFontDatabase>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QWindow>

#include "framework/ResourceFile.h"
#include "framework/qt/ResourceImages.h"
#include "framework/WinApp.h"
#include "framework/WndClass.h"
#include "framework/core/backend/Message.h"
#include "framework/core/backend/Window.h"
#include "framework/qt/WndWidget.h"

namespace {

constexpr std::uint32_t kStaticTypeMask = 0x1F;
constexpr std::uint32_t kButtonTypeMask = 0x0F;

// The template's face, or a Japanese face standing in for the Japanese
// Windows faces that Linux does not have: IPAPGothic, the proportional one of
// its family, as the face it replaces is proportional (dialog units follow it).
QFont TemplateFont(const DialogTemplate& tmpl)
{
    QFont font = QApplication::font();
    if (!tmpl.hasFont)
        return font;
    const QString face = QString::fromStdString(tmpl.typeface);
    if (QFontDatabase::hasFamily(face))
        font.setFamily(face);
    else if (QFontDatabase::hasFamily(QStringLiteral("IPAPGothic")))
        font.setFamily(QStringLiteral("IPAPGothic"));
    if (tmpl.pointSize > 0)
        font.setPointSize(tmpl.pointSize);
    if (tmpl.weight >= 700)
        font.setBold(true);
    font.setItalic(tmpl.italic);
    return font;
}

// Dialog units: a quarter of the font's average character width across, an
// eighth of its height down.
struct DialogUnits {
    explicit DialogUnits(const QFont& font)
    {
        const QFontMetrics metrics { font };
        const int alphabet
            = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
        baseX = (alphabet / 26 + 1) / 2;
        baseY = metrics.height();
    }
    int X(int units) const { return (units * baseX + 2) / 4; }
    int Y(int units) const { return (units * baseY + 4) / 8; }
    QRect Rect(int x, int y, int cx, int cy) const { return QRect { X(x), Y(y), X(cx), Y(cy) }; }
    int baseX { 0 };
    int baseY { 0 };
};

// The dialog's window, built from its template; its modal loop is a QEventLoop.
class ModalDialog final : public afx::DialogPeer {
public:
    explicit ModalDialog(CDialog& dialog)
        : m_dialog { dialog }
    {
    }

    bool RunModal(CWnd* owner) override;

    void EndModal(int) override
    {
        m_ended = true;
        if (afx::WndWidget* widget = afx::WidgetOf(m_dialog.m_hWnd); widget != nullptr)
            widget->hide();
        if (m_loop != nullptr)
            m_loop->exit();
    }

private:
    CDialog& m_dialog;
    QEventLoop* m_loop { nullptr };
    bool m_ended { false };
    int m_defaultId { IDOK };
};

bool ModalDialog::RunModal(CWnd* owner)
{
    const CResourceFile* res = AfxGetResourceFile();
    const auto tmpl
        = res != nullptr ? res->LoadDialog(static_cast<std::uint16_t>(m_dialog.GetTemplateID())) : std::nullopt;
    if (!tmpl)
        return false;

    const QFont font = TemplateFont(*tmpl);
    const DialogUnits units { font };
    const QRect client = units.Rect(0, 0, tmpl->cx, tmpl->cy);
    const DWORD style = tmpl->style & ~static_cast<DWORD>(WS_VISIBLE | WS_CHILD);
    LPCTSTR wndClass = AfxRegisterWndClass(CS_DBLCLKS, LoadCursor(nullptr, IDC_ARROW));
    m_ended = false;
    if (!m_dialog.CreateEx(tmpl->exStyle, wndClass, tmpl->title.c_str(), style,
            CRect { 0, 0, client.width(), client.height() }, owner, 0))
        return true;

    afx::WndWidget* widget = afx::WidgetOf(m_dialog.m_hWnd);
    widget->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    widget->setFixedSize(client.size());
    widget->setFont(font);
    widget->setWindowModality(owner != nullptr ? Qt::WindowModal : Qt::ApplicationModal);
    if (owner != nullptr) {
        const QWidget* ownerWidget = afx::WidgetOf(owner->GetSafeHwnd())->window();
        const QPoint centre = ownerWidget->frameGeometry().center();
        widget->move(centre - QPoint { client.width() / 2, client.height() / 2 });
    }

    QPointer<afx::WndWidget> self { widget };
    const auto send = [self](UINT id) {
        if (self && self->Owner() != nullptr)
            afx::Deliver(afx::MessageFor(self->Owner(), WM_COMMAND, id, 0));
    };
    QWidget* firstTabStop = nullptr;
    for (const DialogItem& item : tmpl->items) {
        const QRect r = units.Rect(item.x, item.y, item.cx, item.cy);
        QWidget* control = nullptr;
        if (item.windowClass.IsOrdinal(kStaticClass)) {
            auto* label = new QLabel(widget);
            if ((item.style & kStaticTypeMask) == SS_ICON) {
                // An icon control takes the size of the system's icons: 32
                // pixels square at 96 dpi, more on a denser screen.
                const int size = std::max(32, (32 * widget->logicalDpiY() + 48) / 96);
                QImage icon = item.title.isOrdinal ? LoadIcon(*res, item.title.ordinal, size) : QImage {};
                if (!icon.isNull() && icon.width() != size)
                    icon = icon.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
                label->setPixmap(QPixmap::fromImage(icon));
                label->setGeometry(r.x(), r.y(), size, size);
            } else {
                label->setTextFormat(Qt::PlainText);
                label->setText(QString::fromStdString(item.title.text));
                label->setWordWrap(true);
                label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
                label->setGeometry(r);
            }
            control = label;
        } else if (item.windowClass.IsOrdinal(kButtonClass)) {
            auto* button = new QPushButton(QString::fromStdString(item.title.text), widget);
            button->setGeometry(r);
            const UINT id = static_cast<UINT>(item.id);
            if ((item.style & kButtonTypeMask) == BS_DEFPUSHBUTTON) {
                button->setDefault(true);
                m_defaultId = static_cast<int>(id);
            }
            QObject::connect(button, &QPushButton::clicked, widget, [send, id] { send(id); });
            control = button;
        }
        if (control == nullptr)
            continue;
        if (!(item.style & WS_VISIBLE))
            control->hide();
        if ((item.style & WS_TABSTOP) && firstTabStop == nullptr)
            firstTabStop = control;
    }
    // Enter presses the default button; Esc cancels.
    for (const int key : { int { Qt::Key_Return }, int { Qt::Key_Enter } }) {
        auto* enter = new QShortcut(QKeySequence { key }, widget);
        const UINT id = static_cast<UINT>(m_defaultId);
        QObject::connect(enter, &QShortcut::activated, widget, [send, id] { send(id); });
    }
    auto* escape = new QShortcut(QKeySequence { Qt::Key_Escape }, widget);
    QObject::connect(escape, &QShortcut::activated, widget, [send] { send(IDCANCEL); });
    // Alt+F4 is the window menu's Close, which a dialog takes as Cancel. A
    // window manager takes it before the box sees it; without one, nothing
    // else would close the box.
    auto* close = new QShortcut(QKeySequence { Qt::AltModifier | Qt::Key_F4 }, widget);
    QObject::connect(close, &QShortcut::activated, widget, [self] {
        if (self && self->Owner() != nullptr)
            afx::Deliver(afx::MessageFor(self->Owner(), WM_CLOSE, 0, 0));
    });

    if (m_dialog.OnInitDialog() && firstTabStop != nullptr)
        firstTabStop->setFocus(Qt::OtherFocusReason);
    if (!m_ended) {
        widget->show();
        widget->activateWindow();
        // The owner is disabled while the box runs: activating it, by a click
        // on its frame say, activates the box instead, so that the keyboard
        // stays with the box.
        const QMetaObject::Connection keepFocus
            = QObject::connect(qApp, &QGuiApplication::focusWindowChanged, widget, [self](QWindow* focused) {
                  if (!self || !self->isVisible() || focused == nullptr || focused == self->windowHandle())
                      return;
                  if (focused->transientParent() == self->windowHandle() || focused->type() == Qt::Popup
                      || focused->type() == Qt::ToolTip)
                      return;
                  self->raise();
                  self->activateWindow();
              });
        QEventLoop loop;
        m_loop = &loop;
        loop.exec(QEventLoop::DialogExec);
        m_loop = nullptr;
        QObject::disconnect(keepFocus);
    }
    if (m_dialog.m_hWnd != nullptr)
        m_dialog.DestroyWindow();
    // The owner takes the activation back, whether or not a window manager
    // would hand it on.
    if (owner != nullptr && owner->GetSafeHwnd() != nullptr)
        afx::WidgetOf(owner->GetSafeHwnd())->window()->activateWindow();
    return true;
}

} // namespace

std::unique_ptr<afx::DialogPeer> afx::backend::MakeDialogPeer(CDialog& dialog)
{
    return std::make_unique<ModalDialog>(dialog);
}
