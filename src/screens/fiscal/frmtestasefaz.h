#pragma once

#include "common/sefaz/statustest.h"

#include <QDialog>

#include <atomic>
#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
class QThread;

namespace zop::screens {

// "Testar comunicação com a SEFAZ": the service-status query of the issuer
// screen's settings, for NF-e or NFC-e, run off the window's thread with a
// busy cursor and a cancel; the answer, or why there is none, in a sentence
// and a detail line.
class Tfrmtestasefaz : public QDialog {
    Q_OBJECT
public:
    // `settings` as the issuer screen holds them; `shopUf` from the shop's
    // record ("" lets the operator choose one here).
    Tfrmtestasefaz(const sefaz::StatusTestSettings& settings, const QString& shopUf, QWidget* parent = nullptr);
    ~Tfrmtestasefaz() override;

    bool running() const { return worker_ != nullptr; }

public slots:
    void reject() override;

private:
    void start();
    void finish(const sefaz::StatusTestResult& result);
    void stopWorker();
    void showRunning(bool running);

    sefaz::StatusTestSettings settings_;
    QComboBox* model_;
    QComboBox* uf_;
    QLabel* result_;
    QLabel* detail_;
    QPushButton* test_;
    QPushButton* cancel_;
    QPushButton* close_;
    std::atomic<bool> cancelled_ = false;
    std::unique_ptr<QThread> worker_;
};

} // namespace zop::screens
