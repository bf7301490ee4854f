// Reading a key anywhere in a service's JSON answer.
#include "monitoring/CamposJson.h"

#include "support/ImpressaoQt.h"

#include <gtest/gtest.h>

using rot::monitoring::getCamposJsonString;

TEST(CamposJson, FindsTheFirstNonEmptyValueWalkingInTextOrder)
{
    struct Caso {
        const char* json;
        const char* chave;
        const char* esperado;
    };
    for (const Caso c : {
             Caso { R"({"data":{"id":"7"}})", "id", "7" },
             Caso { R"({"data":{"id":"7"}})", "data", "" }, // an object never matches
             Caso { R"({"lista":[{"id":"a"},{"id":"b"}]})", "lista", "" },
             Caso { R"({"lista":[{"id":"a"},{"id":"b"}]})", "id", "a" }, // first element only
             Caso { R"({"lista":[{"x":1},{"id":"b"}]})", "id", "" },
             Caso { R"({"z":{"id":"1"},"id":"2"})", "id", "1" }, // text order, not key order
             Caso { R"({"id":"","outro":{"id":"5"}})", "id", "5" }, // an empty match goes on
             Caso { R"({"id":null,"b":{"ID":"6"}})", "id", "6" },
             Caso { R"({" Success ":true})", "success", "true" }, // trimmed, any case
             Caso { R"({"success":false})", " SUCCESS ", "false" },
             Caso { R"({"distanciaAjustadaemMetros":12500})", "distanciaajustadaemmetros", "12500" },
             Caso { R"({"peso":1234.5})", "peso", "1234.5" },
             Caso { R"({"nome":"São João"})", "nome", "S?o Jo?o" }, // read as ASCII
             Caso { R"({"texto":"a \"b\" \\ c"})", "texto", R"(a "b" \ c)" },
             Caso { R"({"vazia":[],"id":"9"})", "id", "" }, // an empty array ends the search
             Caso { R"({"nums":[1,2],"id":"9"})", "id", "" }, // so does one of non-objects
             Caso { R"({"id":"9","nums":[1,2]})", "id", "9" }, // found before it
             Caso { R"({"data":{"veiculo":{"Placa":"NWE-2206"}},"id":"r1"})", "placa", "NWE-2206" },
             Caso { R"([{"id":"1"}])", "id", "" }, // not an object
             Caso { "%%LIXO%% {{", "id", "" },
             Caso { "", "id", "" },
         }) {
        EXPECT_EQ(getCamposJsonString(QString::fromUtf8(c.json), QString::fromUtf8(c.chave)),
            QString::fromUtf8(c.esperado))
            << c.json << " / " << c.chave;
    }
}
