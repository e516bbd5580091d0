# Headers that nearly every unit parses, compiled once per target: parsing
# Qt's headers is most of a unit's build time.
set(ZOP_PCH_BASE
  <memory> <functional> <optional> <vector> <algorithm>
  <QByteArray> <QDir> <QFile> <QFileInfo> <QList> <QObject> <QRegularExpression>
  <QString> <QStringList> <QTimer> <QVariant>)
set(ZOP_PCH_WIDGETS
  <QApplication> <QCheckBox> <QComboBox> <QDialog> <QLabel> <QLineEdit> <QPushButton> <QWidget>)
set(ZOP_PCH_SQL <QSqlDatabase> <QSqlError> <QSqlQuery> <QSqlRecord>)
set(ZOP_PCH_TEST <QSignalSpy> <QTemporaryDir> <QTest>)

# zop_precompile(target [WIDGETS] [SQL] [TEST]): the base headers, and those
# of the Qt modules the target builds against.
function(zop_precompile target)
  cmake_parse_arguments(P "WIDGETS;SQL;TEST" "" "" ${ARGN})
  set(headers ${ZOP_PCH_BASE})
  foreach(part WIDGETS SQL TEST)
    if(P_${part})
      list(APPEND headers ${ZOP_PCH_${part}})
    endif()
  endforeach()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()
