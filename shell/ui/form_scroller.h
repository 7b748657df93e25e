#pragma once

class FormField;
class QWidget;

// After a form refuses to send, brings its first refused field (the topmost FormField showing an error, in
// reading order) into view in every scrolling area around it and gives its editor the focus, so that a refusal
// out of sight never looks like a dead button. Returns the field; none when no field shows an error.
//   if (!validate()) { revealFirstRefused(this); co_return; }
FormField* revealFirstRefused(QWidget* form);
