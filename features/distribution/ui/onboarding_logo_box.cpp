/*
 * Lets the user pick a logo, keeps its path and paints a preview of it. pick() hands a file within
 * kMaxLogoBytes straight to setLogoPath(); for a larger one, sendableCopy() first writes a smaller
 * JPEG into a temporary folder. m_ownCopy is set just for such a copy and tells setLogoPath() and
 * the destructor what to delete, so a file the user picked is left alone when the logo changes.
 */
#include "features/distribution/ui/onboarding_logo_box.h"

#include "core/l10n/bilingual.h"
#include "core/platform/file_open_dialog.h"
#include "core/platform/image_compressor.h"
#include "core/theme/app_theme.h"
#include "core/theme/text_styles.h"
#include "features/distribution/ui/distribution_icons.h"
#include "shell/ui/snack_bar.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QRegularExpression>
#include <QUuid>

OnboardingLogoBox::OnboardingLogoBox(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("OnboardingLogoBox"));
    setFixedHeight(120);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

void OnboardingLogoBox::setPlaceholder(const QString& text) {
    m_placeholder = text;
    setAccessibleName(text);
    update();
}

namespace {

// The file has to go first, because rmdir() removes a folder only when it is empty.
void removeLogoCopy(const QString& copy) {
    QFile::remove(copy);
    QDir().rmdir(QFileInfo(copy).absolutePath());
}

}  // namespace

OnboardingLogoBox::~OnboardingLogoBox() {
    if (!m_ownCopy.isEmpty()) removeLogoCopy(m_ownCopy);
}

void OnboardingLogoBox::setLogoPath(const QString& path) {
    // Setting the path of the present copy again must not delete the file that the path still
    // names.
    if (!m_ownCopy.isEmpty() && path != m_ownCopy) {
        removeLogoCopy(m_ownCopy);
        m_ownCopy.clear();
    }
    m_path = path;
    // An empty path or a file that cannot be read as a picture gives a null image, and
    // paintEvent() then draws the icon and a text instead.
    m_image = QImage(path);
    update();
    emit logoChanged(path);
}

QCoro::Task<void> OnboardingLogoBox::pick() {
    QPointer<OnboardingLogoBox> self(this);
    std::shared_ptr<FileOpenDialog> dialog = FileOpenDialog::installed();
    if (!dialog) co_return;
    const std::optional<QString> path = co_await dialog->openFile(imageFileRequest(m_placeholder));
    // Without a chosen path the present logo stays as it is.
    if (!self || !path || path->isEmpty()) co_return;
    if (QFileInfo(*path).size() <= kMaxLogoBytes) {
        setLogoPath(*path);
        co_return;
    }
    const std::optional<QString> copy = co_await sendableCopy(*path);
    if (!self) {
        // With the box gone, nothing else would delete the finished copy.
        if (copy) removeLogoCopy(*copy);
        co_return;
    }
    if (!copy) {
        SnackBar::showError(this, tooLargeText());
        co_return;
    }
    // The order matters: setLogoPath() deletes the previous copy through m_ownCopy. If the new
    // path were stored there first, the old one would be forgotten and its file left behind.
    setLogoPath(*copy);
    m_ownCopy = *copy;
}

QString OnboardingLogoBox::tooLargeText() {
    return tr2(QStringLiteral("This picture is larger than 2 MB and could not be made smaller. Please pick another."),
               QStringLiteral("حجم هذه الصورة أكبر من 2 ميغابايت وتعذّر تصغيرها. يرجى اختيار صورة أخرى."));
}

// The path is taken by value so that the coroutine holds its own copy across the wait.
QCoro::Task<std::optional<QString>> OnboardingLogoBox::sendableCopy(QString picked) {
    // A folder per copy keeps the picked file's base name, which the upload sends as the file name.
    const QString folder = QDir(QDir::tempPath()).filePath(QStringLiteral("trellon-logo-") +
                                                          QUuid::createUuid().toString(QUuid::WithoutBraces));
    if (!QDir().mkpath(folder)) co_return std::nullopt;
    // Just the last extension is replaced: "clinic.v2.png" becomes "clinic.v2.jpg".
    const QString target = QDir(folder).filePath(QFileInfo(picked).completeBaseName() + QStringLiteral(".jpg"));
    const std::optional<QString> made =
        co_await compressImageToJpeg(picked, target, JpegCompression{.quality = 80, .longestSide = kLogoLongestSide});
    if (made && QFileInfo(*made).size() <= kMaxLogoBytes) co_return made;
    // A copy that is still too large is deleted before its folder, and a failed compression leaves
    // just the folder to remove.
    if (made) QFile::remove(*made);
    QDir().rmdir(folder);
    co_return std::nullopt;
}

void OnboardingLogoBox::paintEvent(QPaintEvent*) {
    const ColorScheme& c = appTheme().colors;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The inset of 1 px keeps the 2 px focus frame inside the widget, as half of its width falls
    // outside the path.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    QPainterPath rounded;
    rounded.addRoundedRect(box, 12, 12);
    p.fillPath(rounded, c.surfaceContainerHighest);
    if (!m_image.isNull()) {
        p.save();
        p.setClipPath(rounded);
        // The whole picture is fitted without cropping: in a box of 358 by 118, an image of 1000
        // by 500 is drawn at 236 by 118, with the fill colour showing on both sides.
        const QSizeF fitted = QSizeF(m_image.size()).scaled(box.size(), Qt::KeepAspectRatio);
        const QRectF target(box.center().x() - fitted.width() / 2, box.center().y() - fitted.height() / 2,
                            fitted.width(), fitted.height());
        p.drawImage(target, m_image);
        p.restore();
    } else {
        const QColor ink = c.onSurfaceVariant;
        paintDistributionIcon(p, QRectF(box.center().x() - 20, box.center().y() - 30, 40, 40), QStringLiteral("cloud_upload"), ink);
        p.setFont(appFont(13, 600));
        p.setPen(ink);
        // A picked file that is no picture still tells which file it is.
        const QString text = m_path.isEmpty() ? m_placeholder : m_path.section(QRegularExpression(QStringLiteral("[/\\\\]")), -1);
        // Shortening in the middle keeps the start of a long file name and its extension readable.
        p.drawText(QRectF(box.left() + 12, box.center().y() + 14, box.width() - 24, 22), Qt::AlignCenter,
                   QFontMetrics(p.font()).elidedText(text, Qt::ElideMiddle, int(box.width() - 24)));
    }
    // The frame is dashed until a path is set, even if the file turns out to be no picture.
    QPen frame(hasFocus() ? c.primary : c.outlineVariant, hasFocus() ? 2 : 1, m_path.isEmpty() ? Qt::DashLine : Qt::SolidLine);
    p.setPen(frame);
    p.setBrush(Qt::NoBrush);
    p.drawPath(rounded);
}

void OnboardingLogoBox::mouseReleaseEvent(QMouseEvent* event) {
    // Releasing outside the box cancels the click. The task from pick() is not kept, as the dialog
    // and the steps after it run on by themselves.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) pick();
    QWidget::mouseReleaseEvent(event);
}

void OnboardingLogoBox::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        pick();
        // The key counts as handled here and is not passed on to the parent.
        return;
    }
    QWidget::keyPressEvent(event);
}
