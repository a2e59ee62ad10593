#pragma once

#include <QDialog>

namespace sv {

class LogFile;

// Shows the entries of this run's log, newest last.
class TLogViewer final : public QDialog
{
    Q_OBJECT

public:
    TLogViewer(const LogFile& log, QWidget* parent = nullptr);
};

} // namespace sv
