#pragma once

#include "common/TestSeams.h"
#include "design/GGraphc.h"
#include "objects/Gqxpanel32.h"
#include "platform/Printers.h"
#include "platform/ProgramSettings.h"
#include "print/LabelPrintPrep.h"
#include "print/Printlbl.h"
#include "report/BaseReport.h"
#include "report/ReportPrinter.h"

#include <QCoreApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

// Stands in for a counter: counts printed labels from Start, prints its
// value as text "L<value>" 0.1 inch right of and 0.5 inch below the label's
// corner, and remembers where each label went.
class TMarkObject : public TGGraphicControl {
public:
  using TGGraphicControl::TGGraphicControl;
  struct TPrinted {
    int Page;
    double X, Y;
    int Value;
  };
  int Start = 1, Value = 1, Runs = 0;
  std::vector<TPrinted> Printed;
  void StartPrintRun() override {
    Value = Start;
    ++Runs;
  }
  void NextLabel() override { ++Value; }
  void PrintTo(TBaseReport& r, double x, double y) override {
    Printed.push_back({r.CurrentPage(), x, y, Value});
    r.SetFont(QStringLiteral("Liberation Sans"), 10);
    r.SetBkMode(TBkMode::bkTransparent);
    r.PrintXY(x + 0.1, y + 0.5, QStringLiteral("L%1").arg(Value));
  }
};

// A print preparation dialog on the default layout, holding one mark object,
// printing to the PDF printer only.
class PrintTest : public ::testing::Test {
protected:
  void SetUp() override {
    SetPrinterSource({[] { return QStringList(); }, [] { return QString(); }});
    Printer = std::make_unique<TReportPrinter>();
    Prep = std::make_unique<TLabelPrintPrep>(Printer.get());
    TWindowLayout layout;
    layout.Assign(DefaultLabelLayout());
    Prep->SetLayout(layout);
    Mark = new TMarkObject(Prep.get());
    Prep->Panel->AddObject(Mark, QRect(0, 0, 40, 20));
  }
  void TearDown() override {
    Prep.reset();
    Printer.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  void SetLayout(const TLabelLayout& record) {
    TWindowLayout layout;
    layout.Assign(record);
    Prep->SetLayout(layout);
  }
  // Scripts the status window of the next job: it runs its job, calling
  // during(window, label) after every printed label, and is closed with Ok.
  void ScriptJob(std::function<void(TLabelPrinter&, int label)> during = {}) {
    Script.DialogHandlers.push_back([this, during](QDialog& d) {
      auto& window = dynamic_cast<TLabelPrinter&>(d);
      if (during)
        window.OnLabelPrinted = [&window, during](int label, int) { during(window, label); };
      window.RunJob();
      Status = window.StatusLabel->text();
      WasAborted = window.RunAborted();
      return QDialog::Accepted;
    });
  }
  // Prints to a PDF file through the dialog; returns its path.
  QString PrintPdf(const QString& name = QStringLiteral("out.pdf")) {
    const QString file = Dir.filePath(name);
    Script.FileAnswers.push_back(file);
    ScriptJob();
    Prep->DoPrint(true);
    return file;
  }

  TTempProgramFolder Folder;
  TScriptedDialogs Script;
  QTemporaryDir Dir;
  std::unique_ptr<TReportPrinter> Printer;
  std::unique_ptr<TLabelPrintPrep> Prep;
  TMarkObject* Mark = nullptr;
  QString Status;
  bool WasAborted = false;
};
