#pragma once

#include <QLabel>

// A label that looks and reacts like a web link: navy, underlined, with a hand cursor. The
// underline goes while the pointer moves over it and comes back when the pointer leaves.
class LinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit LinkLabel(QWidget* parent = nullptr);

Q_SIGNALS:
    // A left click released over the label.
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void setUnderlined(bool underlined);
};
