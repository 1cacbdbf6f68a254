// Operators on objects of bound classes: an expression whose left operand is not an object and
// whose right one has no such operator is a script error, where luabind's dispatch would end
// the program; operators the classes do define keep working from either side.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <luabind/operator.hpp>

#include "Script/ScriptCall.h"
#include "Support/ScriptLog.h"

namespace {

class Plain {};

struct Money {
    int value = 0;
    explicit Money(int v) : value(v) {}
    Money operator-(int n) const { return Money(value - n); }
    int Value() const { return value; }
};

Money operator-(int n, const Money& m) { return Money(n - m.value); }

class OperatorGuardTest : public TestSupport::ScriptLogTest {
protected:
    void SetUp() override {
        ScriptLogTest::SetUp();
        host = CScriptManager::GetInstance();
        lua_State* L = host->GetState();
        ASSERT_NE(L, nullptr);
        static bool registered = false;
        if (!registered) {
            registered = true;
            luabind::module(L)[luabind::class_<Plain>("OperatorPlain").def(luabind::constructor<>()),
                               luabind::class_<Money>("OperatorMoney")
                                   .def(luabind::constructor<int>())
                                   .def("Value", &Money::Value)
                                   .def(luabind::self - int())
                                   .def(luabind::other<int>() - luabind::self)];
        }
    }
    CScriptManager* host = nullptr;
};

TEST_F(OperatorGuardTest, AnObjectOnTheRightWithoutTheOperatorIsAScriptError) {
    const std::vector<std::string> expressions = {
        "return 1 - OperatorPlain()",   "return 2 * OperatorPlain()", "return 'a' .. OperatorPlain()",
        "return 1 + OperatorPlain()",   "return 3 / OperatorPlain()", "return 5 % OperatorPlain()",
        "return 2 ^ OperatorPlain()",   "return OperatorPlain() - 1", "return -OperatorPlain()",
        "return OperatorPlain() .. 'a'",
    };
    for (const std::string& code : expressions) {
        const size_t before = ErrorRows().size();
        host->DoString(code);
        const std::vector<std::string> errors = ErrorRows();
        ASSERT_EQ(errors.size(), before + 1) << code;
        EXPECT_NE(errors.back().find("operator"), std::string::npos) << code << ": " << errors.back();
    }
    // The state still works afterwards, comparisons and text forms included.
    host->DoString("function Survived() local p = OperatorPlain() return p == p and 1 ~= p and tostring(p) ~= nil end");
    EXPECT_TRUE(host->CallFunction<bool>("Survived"));
}

TEST_F(OperatorGuardTest, DefinedOperatorsWorkFromEitherSide) {
    host->DoString("left = (OperatorMoney(10) - 3):Value()\n"
                   "right = (20 - OperatorMoney(5)):Value()\n"
                   "function Results() return tostring(left) .. ' ' .. tostring(right) end");
    EXPECT_EQ(host->CallFunction<std::string>("Results"), "7 15");
    EXPECT_TRUE(ErrorRows().empty());
}

}  // namespace
