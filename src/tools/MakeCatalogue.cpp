// Builds the template catalogue (QXTPL.dat) from the label-stock table.
// Usage: tagora_mktpl label-stock.csv QXTPL.dat
// Every row must reach the catalogue: a row that is left out fails the build
// and no catalogue is written.
#include "document/Catalogue.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <cstdio>
#include <exception>
#include <stdexcept>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s label-stock.csv QXTPL.dat\n", argv[0]);
    return 2;
  }
  QFile source(QString::fromLocal8Bit(argv[1]));
  if (!source.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 1;
  }
  QStringList rejected;
  const auto records = ConvertStockTable(QString::fromUtf8(source.readAll()), rejected);
  if (!rejected.isEmpty()) {
    for (const QString& r : rejected)
      std::fprintf(stderr, "%s: %s\n", argv[1], qPrintable(r));
    std::fprintf(stderr, "%s: no catalogue written (rows left out: %lld)\n", argv[1],
                 static_cast<long long>(rejected.size()));
    return 1;
  }
  QSaveFile out(QString::fromLocal8Bit(argv[2]));
  try {
    if (!out.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot create the catalogue");
    WriteCatalogue(out, records);
    if (!out.commit()) throw std::runtime_error("cannot write the catalogue");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", argv[2], e.what());
    return 1;
  }
  std::printf("%s: %zu records\n", argv[2], records.size());
  return 0;
}
