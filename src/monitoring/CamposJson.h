#pragma once
// Reading the services' JSON answers by key name, wherever the key sits.
#include <QString>

namespace rot::monitoring
{

// The value of the first pair named `value` (trimmed, case-insensitive) found walking
// the object `json` in order: objects are searched recursively, arrays in their first
// element only, which must be an object. The text is read as ASCII (other characters
// become "?"). Empty when not found, when the text is no JSON object, or when the walk
// meets an empty array or an array whose first element is not an object. A key whose
// value is an object or an array never matches; a match with an empty value (or null)
// does not end the walk.
QString getCamposJsonString(const QString& json, const QString& value);

} // namespace rot::monitoring
