#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <gtest/gtest.h>
#include <platform/dialogs.h>
#include <support/print_qstring.h>

namespace {

constexpr QChar kZeroWidthSpace(0x200B);
const QString kQuestion = QStringLiteral("Вы действительно хотите удалить расписание: \"%1\"");

// Taller than any message.
constexpr int kUnlimitedHeight = 10000;

// A message naming a schedule wraps within its box, whatever the name: the whole text shows,
// and the box stays within half the screen, as a message box of ordinary words does.
TEST(MessageBoxTest, LongNamesWrapWithinTheBox) {
    const QString names[] = {
        QString(100, u'ж'),
        QStringLiteral("Котельная №2, дежурные слесари и операторы, второй участок, ночные "
                       "смены с подменой на время отпусков"),
        QStringLiteral("Бригада 1"),
    };
    const int halfScreen = QGuiApplication::primaryScreen()->availableGeometry().width() / 2;
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const QString text = kQuestion.arg(name);
        const auto box = MakeMessageBox(nullptr, QMessageBox::Warning, text,
                                        QMessageBox::Ok | QMessageBox::Cancel);
        box->show();
        const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(QString(label->text()).remove(kZeroWidthSpace), text);
        const QRect wrapped = label->fontMetrics().boundingRect(
            QRect(0, 0, label->width(), kUnlimitedHeight), Qt::TextWordWrap, label->text());
        EXPECT_LE(wrapped.width(), label->contentsRect().width());
        EXPECT_LE(wrapped.height(), label->contentsRect().height());
        EXPECT_LE(box->width(), halfScreen);
    }
}

TEST(MessageBoxTest, OnlyRunsTooLongForALineGetBreaks) {
    const QString ordinary = QStringLiteral("Файл \"rasp12.skd\" не найден.");
    EXPECT_EQ(BreakableText(ordinary), ordinary);
    const QString run(60, u'ж');
    const QString breakable = BreakableText(run);
    EXPECT_EQ(breakable.count(kZeroWidthSpace), 2);
    for (const QString& piece : breakable.split(kZeroWidthSpace))
        EXPECT_LE(piece.size(), 24);
}

} // namespace
