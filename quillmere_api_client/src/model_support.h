#pragma once
// Everything a generated model header needs: the value types and the JSON declarations.
#include "quillmere_api_client/src/date.h"
#include "quillmere_api_client/src/instant.h"
#include "quillmere_api_client/src/json_fwd.h"
#include "quillmere_api_client/src/json_value.h"
#include "quillmere_api_client/src/number.h"

#include <QString>
#include <QStringView>

#include <cstddef>
#include <map>
#include <optional>
#include <vector>
