#pragma once

class QApplication;

// Loads Qt's own Russian translations, so that standard buttons and dialogs speak Russian.
void installRussianTranslations(QApplication& app);
