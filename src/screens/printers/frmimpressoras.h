#pragma once

#include "screens/framework/screen.h"
#include "screens/framework/store.h"

#include <memory>

class QLineEdit;

namespace Ui {
class Tfrmimpressoras;
}

namespace zop::screens {

namespace printers {
struct PrinterRow;
}

// The printer of each kind of document this terminal prints, and the model
// of its two 80 mm printers; everything is a field of `path`. Each printer
// can be tested from here.
class Tfrmimpressoras : public Screen {
    Q_OBJECT
public:
    explicit Tfrmimpressoras(QWidget* parent = nullptr);
    ~Tfrmimpressoras() override;


protected:
    void load() override;

private:
    QLineEdit* box(const char* name) const;
    void chooseModel(const printers::PrinterRow& row);
    void testPrinter(const printers::PrinterRow& row);

    std::unique_ptr<Ui::Tfrmimpressoras> ui_;
    DatasetStore path_;
};

} // namespace zop::screens
