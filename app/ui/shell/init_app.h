#pragma once
class QApplication;
// Runs the start-up steps, shows the root view and the event loop; returns the exit code.
int runApp(QApplication& application);
