/*
 * Draws a box of fixed height that shows either a prompt or a photo cropped to fill it. The pixmap
 * decides which: setPhoto and clearPhoto change it and switch the icon, the prompt and the remove
 * button to match, and paintEvent reads it. The box neither picks a file nor drops its photo by
 * itself; it emits tapped and removeClicked and leaves it to the listener to call setPhoto or
 * clearPhoto.
 */
#include "features/marketing/ui/proof_photo_box.h"

#include "core/theme/app_theme.h"
#include "core/theme/text_styles.h"
#include "features/marketing/ui/lead_icons.h"
#include "shell/ui/icons.h"

#include <QImageReader>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int proofPhotoBoxRadius = 12;
}

ProofPhotoBox::ProofPhotoBox(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ProofPhotoBox"));
    setFixedHeight(kHeight);
    setCursor(Qt::PointingHandCursor);
    auto* column = new QVBoxLayout(this);
    // This stretch and the one after the prompt keep the icon and the text in the middle of the
    // height.
    column->addStretch(1);
    m_icon = new QLabel(this);
    m_icon->setAlignment(Qt::AlignCenter);
    m_icon->setPixmap(kitPixmap(KitIcon::image, QColor(0x75, 0x75, 0x75), 40));
    column->addWidget(m_icon);
    m_prompt = new QLabel(this);
    m_prompt->setObjectName(QStringLiteral("ProofPhotoPrompt"));
    m_prompt->setAlignment(Qt::AlignCenter);
    m_prompt->setFont(appFont(13, 600));
    m_prompt->setStyleSheet(QStringLiteral("color: #757575;"));
    column->addWidget(m_prompt);
    column->addStretch(1);

    // Kept out of the layout, since it floats over the photo's corner; placeRemove positions it.
    m_remove = new QToolButton(this);
    m_remove->setObjectName(QStringLiteral("ProofPhotoRemove"));
    m_remove->setIcon(kitIcon(KitIcon::close, Qt::white, 16));
    m_remove->setFixedSize(28, 28);
    m_remove->setCursor(Qt::PointingHandCursor);
    m_remove->setStyleSheet(
        QStringLiteral("QToolButton { background: rgba(0,0,0,0.6); border: none; border-radius: 14px; }"));
    m_remove->hide();
    connect(m_remove, &QToolButton::clicked, this, &ProofPhotoBox::removeClicked);
}

// A file that cannot be read leaves the box empty with its prompt, even if it held a photo before.
void ProofPhotoBox::setPhoto(const QString& path) {
    // Read at the box's scale: the file may be large, the box is small.
    QImageReader reader(path);
    // Applies the orientation stored in the file, without which many phone photos would lie on
    // their side.
    reader.setAutoTransform(true);
    const QSize full = reader.size();
    // The size comes from the file before the pixels are decoded: 4000 by 3000 is read as 1200 by
    // 900. When the format does not tell its size, the image is read in full.
    if (full.isValid() && full.width() > 1200) reader.setScaledSize(full.scaled(1200, 1200, Qt::KeepAspectRatio));
    const QImage image = reader.read();
    m_photo = image.isNull() ? QPixmap() : QPixmap::fromImage(image);
    const bool shown = !m_photo.isNull();
    m_icon->setVisible(!shown);
    m_prompt->setVisible(!shown);
    m_remove->setVisible(shown);
    placeRemove();
    update();
}

void ProofPhotoBox::clearPhoto() {
    m_photo = QPixmap();
    m_icon->show();
    m_prompt->show();
    m_remove->hide();
    update();
}

void ProofPhotoBox::setPrompt(const QString& text) { m_prompt->setText(text); }

void ProofPhotoBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half pixel puts the 1 px outline on pixel centres, so it is sharp and not cut off at the
    // widget's edge.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath clip;
    clip.addRoundedRect(box, proofPhotoBoxRadius, proofPhotoBoxRadius);
    if (m_photo.isNull()) {
        painter.fillPath(clip, QColor(0xF5, 0xF5, 0xF5));
        painter.setPen(QPen(QColor(0xBD, 0xBD, 0xBD), 1));
        painter.drawPath(clip);
        return;
    }
    // The photo covers the box, cut to its shape.
    painter.setClipPath(clip);
    // Expanding makes the shorter fit overflow: in a box of about 320 by 160, a photo of 1200 by
    // 900 becomes 320 by 240, and the clip takes about 40 off the top and the bottom.
    const QSizeF scaled = QSizeF(m_photo.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
    const QRectF target(box.center().x() - scaled.width() / 2, box.center().y() - scaled.height() / 2, scaled.width(),
                        scaled.height());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(target, m_photo, QRectF(m_photo.rect()));
}

void ProofPhotoBox::mouseReleaseEvent(QMouseEvent* event) {
    // A press that is dragged out of the box and released there is no tap. Clicks on the remove
    // button are taken by the button and do not get here.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit tapped();
    QWidget::mouseReleaseEvent(event);
}

void ProofPhotoBox::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeRemove();
}

void ProofPhotoBox::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // A change of direction need not resize the box, so the button has to be moved to the other
    // corner here.
    if (event->type() == QEvent::LayoutDirectionChange) placeRemove();
}

void ProofPhotoBox::placeRemove() {
    // 8 px from the end edge: in a box 400 wide, x is 400 - 28 - 8 = 364 from left to right and 8
    // from right to left.
    const int x = layoutDirection() == Qt::RightToLeft ? 8 : width() - m_remove->width() - 8;
    m_remove->move(x, 8);
    m_remove->raise();
}
