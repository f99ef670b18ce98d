#pragma once
// The data asset of one enemy kind: the numbers an enemy copies into its stats when it is created.
// Assets are authored in assets/data/enemies.json; FromJson reads one entry and checks every field.
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace af {

struct EnemySO {
    std::string name;  // the asset's own name, for logs and errors
    float shipType = 0;     // selects the movement rule and the death sound
    float damage = 0;       // carried into the stats; nothing reads it in play
    float fireRate = 0;     // carried into the stats; enemy guns fire at their own fixed rate
    float health = 1;       // hit points at stage 0, before the stage growth
    float attackRange = 0;  // a keep-distance enemy stops approaching this close to the ship
    float scoreValue = 0;   // base score of a kill
    float moneyValue = 0;   // base coins of a kill

    // A field that is missing, of the wrong type or out of range: names the field and the fault.
    class FieldError : public std::runtime_error {
    public:
        FieldError(std::string field, std::string problem)
            : std::runtime_error(field + ": " + problem), field(std::move(field)), problem(std::move(problem)) {}
        std::string field, problem;
    };

    // Reads one asset object; unknown keys are refused so a misspelt field cannot pass unnoticed.
    static EnemySO FromJson(const nlohmann::json& object);
};

}  // namespace af
