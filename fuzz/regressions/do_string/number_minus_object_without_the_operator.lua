local d =1- XMLDocument("}¾¾¾oo¾tglocinsert")
