#pragma once
// The "FTP Proxy" window: the proxy address and port of the points-list
// downloads, kept in the defaults. Made when opened, freed when closed.

#include <QDialog>

class QLineEdit;
class QPushButton;

class TFTPProxyForm : public QDialog {
    Q_OBJECT

public:
    explicit TFTPProxyForm(QWidget* parent = nullptr);

    // The defaults' proxy into the fields.
    void FormShow();
    // OK: the fields into the defaults (the port 0 unless it is a number),
    // which are saved.
    void BitBtn1Click();

    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* CancelButton = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};
