/* Fixed rows the program depends on. The program compares these ids in its
   SQL and its code (schema/fixed_ids.h names them); a database whose
   directories hold other ids gives wrong reports. Every other directory row
   is the office's own. Afterwards each generator stands at the highest fixed
   key (the blank types' further on), so rows added later never take a fixed
   one. */

/* Operations (TOperationType). 7 is counted with the sales by some letters. */
insert into OPERATIONTYPE (IDOPERATIONTYPE, OPERATIONNAME) values (1, 'Продажа');
insert into OPERATIONTYPE (IDOPERATIONTYPE, OPERATIONNAME) values (2, 'Возврат');
insert into OPERATIONTYPE (IDOPERATIONTYPE, OPERATIONNAME) values (3, 'Аннулирование');
insert into OPERATIONTYPE (IDOPERATIONTYPE, OPERATIONNAME) values (4, 'Штраф');
insert into OPERATIONTYPE (IDOPERATIONTYPE, OPERATIONNAME) values (5, 'Бесплатно');
insert into OPERATIONTYPE (IDOPERATIONTYPE, OPERATIONNAME) values (6, 'Обмен');
insert into OPERATIONTYPE (IDOPERATIONTYPE, OPERATIONNAME) values (7, 'Продажа прочая');

/* Pay kinds (TPayType), each under the key equal to its code. The sale
   window compares the names "Наличными", "Наличные + п/п", "Взаимозачет",
   "ВПД", "Наличные по доверенн" and "Перечисление (п/п)" exactly. ENGNAME
   is the form of payment as the reservation system prints it, by which a
   ticket read from the clipboard and Pelmora's Amadeus import find the
   kind; only cash has a word that is certain, the others are the office's
   to fill in. */
insert into PAYTYPE (IDPAYTYPE, PAYTYPENAME, PAYCODE, ENGNAME) values (1, 'Наличными', 1, 'CASH');
insert into PAYTYPE (IDPAYTYPE, PAYTYPENAME, PAYCODE) values (2, 'Перечисление (п/п)', 2);
insert into PAYTYPE (IDPAYTYPE, PAYTYPENAME, PAYCODE) values (3, 'ВПД', 3);
insert into PAYTYPE (IDPAYTYPE, PAYTYPENAME, PAYCODE) values (4, 'Взаимозачет', 4);
insert into PAYTYPE (IDPAYTYPE, PAYTYPENAME, PAYCODE) values (5, 'Наличные по доверенн', 5);
insert into PAYTYPE (IDPAYTYPE, PAYTYPENAME, PAYCODE) values (6, 'КР', 6);
insert into PAYTYPE (IDPAYTYPE, PAYTYPENAME, PAYCODE) values (7, 'Наличные + п/п', 7);
insert into PAYTYPE (IDPAYTYPE, PAYTYPENAME, PAYCODE) values (18, 'Отдельно для аэропорта', 18);

/* The rouble, under its ISO number, so that a fare read from a ticket in
   roubles ("RUB") finds its currency from the first day. */
insert into CURRENCY (IDCURRENCY, NAMECURRENCY, CODECURRENCY) values (643, 'Российский рубль', 'RUB');

/* Carriage types (TCarryType). 5 is never written; the generator skips it. */
insert into CARRYTYPE (IDCARRYTYPE, CARRYTYPENAME) values (1, 'МВЛ');
insert into CARRYTYPE (IDCARRYTYPE, CARRYTYPENAME) values (2, 'ВВЛ');
insert into CARRYTYPE (IDCARRYTYPE, CARRYTYPENAME) values (3, 'ИНТ');

/* Tariff types (TTariffType): booking class F, C, any other. */
insert into TARIFFTYPE (IDTARIFFTYPE, TARIFFNAME) values (1, 'Первый класс (F)');
insert into TARIFFTYPE (IDTARIFFTYPE, TARIFFNAME) values (2, 'Бизнес-класс (C)');
insert into TARIFFTYPE (IDTARIFFTYPE, TARIFFNAME) values (3, 'Прочие классы');

/* Document type given to passengers created without one (TDocumentType). */
insert into DOCUMENTTYPE (IDDOCUMENTTYPE, DOCUMENTTYPENAME) values (1, 'Паспорт');

/* Airlines that own the fixed blank types. 2 stands for the clearing house,
   which owns its own blanks, the К-95 forms and the reserve types. */
insert into AIRCOMPANY (IDAIRCOMPANY, AIRCOMPANYNAME, AIRCOMPANYCODE, AIRCOMPANY_PREFICS) values (1, 'Аэрофлот', 'SU', '555');
insert into AIRCOMPANY (IDAIRCOMPANY, AIRCOMPANYNAME, AIRCOMPANYCODE, AIRCOMPANY_PREFICS) values (2, 'ТКП', 'ТКП', null);
insert into AIRCOMPANY (IDAIRCOMPANY, AIRCOMPANYNAME, AIRCOMPANYCODE, AIRCOMPANY_PREFICS) values (3, 'Самара', 'E5', null);
insert into AIRCOMPANY (IDAIRCOMPANY, AIRCOMPANYNAME, AIRCOMPANYCODE, AIRCOMPANY_PREFICS) values (4, 'ДАЛ', 'E3', null);
insert into AIRCOMPANY (IDAIRCOMPANY, AIRCOMPANYNAME, AIRCOMPANYCODE, AIRCOMPANY_PREFICS) values (5, 'Сибирь', 'S7', '421');
insert into AIRCOMPANY (IDAIRCOMPANY, AIRCOMPANYNAME, AIRCOMPANYCODE, AIRCOMPANY_PREFICS) values (6, 'Ангара', 'AP', null);
insert into AIRCOMPANY (IDAIRCOMPANY, AIRCOMPANYNAME, AIRCOMPANYCODE, AIRCOMPANY_PREFICS) values (7, 'Дальавиа', 'X8', null);
insert into AIRCOMPANY (IDAIRCOMPANY, AIRCOMPANYNAME, AIRCOMPANYCODE, AIRCOMPANY_PREFICS) values (8, 'КрасЭйр', '499', null);
insert into AIRCOMPANY (IDAIRCOMPANY, AIRCOMPANYNAME, AIRCOMPANYCODE, AIRCOMPANY_PREFICS) values (9, 'УралАвиа', 'U6', null);
insert into AIRCOMPANY (IDAIRCOMPANY, AIRCOMPANYNAME, AIRCOMPANYCODE, AIRCOMPANY_PREFICS) values (10, 'Энкор', '816', null);
insert into AIRCOMPANY (IDAIRCOMPANY, AIRCOMPANYNAME, AIRCOMPANYCODE, AIRCOMPANY_PREFICS) values (11, 'Пулково', 'PL', null);
insert into AIRCOMPANY (IDAIRCOMPANY, AIRCOMPANYNAME, AIRCOMPANYCODE, AIRCOMPANY_PREFICS) values (12, 'ТрансАэро', 'UN', null);

/* Blank types (TBsoType), numbered 1 to 22 without gaps. The names "К-95",
   "РЖД" and "СПЖД" are compared by the program; railway types are the
   office's own. 16 is the default of the ТрансАэро setting; types named Б<n>
   are reserve rows that the office may rename. The ids up to 100 are kept
   back (see the generators below). */
insert into BSO (IDBSO, IDAIR, BSONAME) values (1, 1, 'SU');
insert into BSO (IDBSO, IDAIR, BSONAME) values (2, 2, 'ТКП');
insert into BSO (IDBSO, IDAIR, BSONAME) values (3, 3, 'E5');
insert into BSO (IDBSO, IDAIR, BSONAME) values (4, 4, 'E3');
insert into BSO (IDBSO, IDAIR, BSONAME) values (5, 5, 'S7');
insert into BSO (IDBSO, IDAIR, BSONAME) values (6, 6, 'AP');
insert into BSO (IDBSO, IDAIR, BSONAME) values (7, 2, 'К-95');
insert into BSO (IDBSO, IDAIR, BSONAME) values (8, 2, 'Б8');
insert into BSO (IDBSO, IDAIR, BSONAME) values (9, 7, 'X8');
insert into BSO (IDBSO, IDAIR, BSONAME) values (10, 2, 'Б10');
insert into BSO (IDBSO, IDAIR, BSONAME) values (11, 8, '499');
insert into BSO (IDBSO, IDAIR, BSONAME) values (12, 9, 'U6');
insert into BSO (IDBSO, IDAIR, BSONAME) values (13, 10, '816');
insert into BSO (IDBSO, IDAIR, BSONAME) values (14, 2, 'Б14');
insert into BSO (IDBSO, IDAIR, BSONAME) values (15, 11, 'PL');
insert into BSO (IDBSO, IDAIR, BSONAME) values (16, 12, 'UN');
insert into BSO (IDBSO, IDAIR, BSONAME) values (17, 2, 'Б17');
insert into BSO (IDBSO, IDAIR, BSONAME) values (18, 2, 'Б18');
insert into BSO (IDBSO, IDAIR, BSONAME) values (19, 2, 'Б19');
insert into BSO (IDBSO, IDAIR, BSONAME) values (20, 2, 'Б20');
insert into BSO (IDBSO, IDAIR, BSONAME) values (21, 2, 'Б21');
insert into BSO (IDBSO, IDAIR, BSONAME) values (22, 9, 'U6-2');

/* Fixed persons (TFixedPerson): 0 is left out of sale lists and blank stock
   reports, 10 holds the warehouse stock. */
insert into PERSON (IDPERSON, PERSONNAME) values (0, 'Без кассира');
insert into PERSON (IDPERSON, PERSONNAME) values (10, 'Склад');

/* The point of sale written into every sale read from the clipboard. */
insert into PLACE (PLACE_ID, PLACE_NAME) values (8251, 'Основная касса');

/* Roles (TUserRole). Only 3, the cashier, is compared by the program. */
insert into USERROLE (IDROLE, ROLENAME) values (1, 'Администратор');
insert into USERROLE (IDROLE, ROLENAME) values (2, 'Бухгалтер');
insert into USERROLE (IDROLE, ROLENAME) values (3, 'Кассир');

/* Main-menu items that rights refer to, by position (top-level item, item
   within it, item within that, each from 0), hidden and disabled items
   included. MENUNAME is the item's caption; the comment names the item. */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (1, 'Продажа', null, 0, null, null);  /* mnuSell */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (2, 'Справочники', null, 1, null, null);  /* mnuSpravochnik */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (3, 'АвиаКомпании', 2, 1, 0, null);  /* N9 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (4, 'Вид тарифа', 2, 1, 1, null);  /* N10 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (5, 'Вид Перевозки', 2, 1, 2, null);  /* N11 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (6, 'Город', 2, 1, 3, null);  /* N12 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (7, 'Вид Оплаты', 2, 1, 4, null);  /* N13 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (8, 'Сотрудники', 2, 1, 5, null);  /* N14 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (9, 'Вид Операции', 2, 1, 6, null);  /* N15 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (10, 'Организация', 2, 1, 7, null);  /* N16 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (11, 'Пассажир', 2, 1, 8, null);  /* N17 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (12, 'БСО', 2, 1, 9, null);  /* N2 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (13, 'Коммисионные', 2, 1, 10, null);  /* N24 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (14, 'Точки продажи', 2, 1, 11, null);  /* N42 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (15, 'Приход/расход кассира', 2, 1, 12, null);  /* N64 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (16, 'Валюта', 2, 1, 13, null);  /* N68 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (17, 'Тип договора', 2, 1, 14, null);  /* N89 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (18, 'Договора', 2, 1, 15, null);  /* N93 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (19, 'Виды перевозки ВПД', 2, 1, 16, null);  /* N110 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (20, 'Тип документа', 2, 1, 17, null);  /* N114 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (21, 'Валидаторы', 2, 1, 18, null);  /* N115 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (22, 'Настройка отчетов', 2, 1, 19, null);  /* N117 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (23, 'БСО', null, 2, null, null);  /* mnuBSO */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (24, 'Приход', 23, 2, 0, null);  /* N19 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (25, 'Передача', 23, 2, 1, null);  /* mnuToKassir */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (26, 'от кассира', 23, 2, 2, null);  /* N25 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (27, 'Справочник ', 23, 2, 3, null);  /* N1 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (28, 'Платежи', 23, 2, 4, null);  /* N50 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (29, 'Касcир', null, 3, null, null);  /* N27 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (30, 'Движение ср-в', 29, 3, 0, null);  /* N28 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (31, 'Остатки', 29, 3, 1, null);  /* N26 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (32, 'Табель', 29, 3, 2, null);  /* N37 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (33, 'Расходный ордер', 29, 3, 3, null);  /* N8 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (34, 'Отчеты', null, 4, null, null);  /* mnuReport */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (35, 'Отчет для бухгалтерии', 34, 4, 0, null);  /* N3 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (36, 'Движение БСО(по Морвелу)', 34, 4, 1, null);  /* N29 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (37, 'Отчет по движению БСО (по АК)', 34, 4, 2, null);  /* N4 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (38, 'Движение бланков (по кассирам)', 34, 4, 3, null);  /* N21 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (39, 'Статистика по кассам', 34, 4, 4, null);  /* N5 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (40, 'Остатки по кассирам', 34, 4, 5, null);  /* N6 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (41, 'Расчетное письмо', 34, 4, 6, null);  /* ReportRP */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (42, 'Орисант', 41, 4, 6, 0);  /* N30 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (43, 'АК Ангара', 41, 4, 6, 1);  /* N31 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (44, 'АК ДАЛ', 41, 4, 6, 2);  /* N32 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (45, 'АК Самара', 41, 4, 6, 3);  /* N33 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (46, 'АК Сибирь', 41, 4, 6, 4);  /* N34 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (47, 'АК ДальАвиа', 41, 4, 6, 5);  /* N35 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (48, 'АК КрасЭйр', 41, 4, 6, 6);  /* N41 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (49, 'Отчет по ТКП', 41, 4, 6, 7);  /* N44 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (50, 'АК УралАвиа', 41, 4, 6, 8);  /* N47 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (51, 'АК Энкор', 41, 4, 6, 9);  /* N51 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (52, 'АК ВладивостокАвиа', 41, 4, 6, 10);  /* N53 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (53, 'АК КатэкАвиа', 41, 4, 6, 11);  /* N55 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (54, 'АК МАВИАЛ', 41, 4, 6, 12);  /* N56 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (55, 'АК Аэрофлот', 41, 4, 6, 13);  /* N59 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (56, 'АК ТрансАэро', 41, 4, 6, 14);  /* N61 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (57, 'АК Пулково', 41, 4, 6, 15);  /* N62 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (58, 'АК ВимАвиа', 41, 4, 6, 16);  /* N65 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (59, 'Общее', 41, 4, 6, 17);  /* N94 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (60, 'РЖД', 41, 4, 6, 18);  /* N100 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (61, 'для Аэропорта', 41, 4, 6, 19);  /* N116 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (62, 'Реестр купонов', 34, 4, 7, null);  /* ReportRK */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (63, 'Орисант', 62, 4, 7, 0);  /* N80 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (64, 'АК Ангара', 62, 4, 7, 1);  /* N81 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (65, 'АК ДАЛ', 62, 4, 7, 2);  /* N82 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (66, 'АК Самара', 62, 4, 7, 3);  /* N83 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (67, 'АК Сибирь', 62, 4, 7, 4);  /* N84 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (68, 'АК Дальавиа', 62, 4, 7, 5);  /* N85 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (69, 'АК КрасЭйр', 62, 4, 7, 6);  /* N40 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (70, 'по ТКП', 62, 4, 7, 7);  /* N43 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (71, 'АК ТрансАэро', 62, 4, 7, 8);  /* N18 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (72, 'АК УралАвиа', 62, 4, 7, 9);  /* N20 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (73, 'АК Энкор', 62, 4, 7, 10);  /* N52 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (74, 'АК ВладивостокАвиа', 62, 4, 7, 11);  /* N54 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (75, 'АК КатэкАвиа', 62, 4, 7, 12);  /* N57 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (76, 'АК МАВИАЛ', 62, 4, 7, 13);  /* N58 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (77, 'АК Аэрофлот', 62, 4, 7, 14);  /* N60 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (78, 'АК Пулково', 62, 4, 7, 15);  /* N63 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (79, 'АК ВимАвиа', 62, 4, 7, 16);  /* N66 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (80, 'АК Сибирь Единый', 62, 4, 7, 17);  /* N67 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (81, 'Общий', 62, 4, 7, 18);  /* N96 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (82, 'для ЗУПКа', 62, 4, 7, 19);  /* N111 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (83, 'для Аэропорта', 62, 4, 7, 20);  /* N119 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (84, 'К-95', 62, 4, 7, 21);  /* N121 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (85, 'За день по кассиру', 34, 4, 8, null);  /* mnuKassirDay */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (86, 'Проверка комиссий', 34, 4, 9, null);  /* N36 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (87, 'Сбойные БСО', 34, 4, 10, null);  /* N38 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (88, 'Выборка по Фирмам', 34, 4, 11, null);  /* N39 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (89, 'Сверка базы ТКП', 34, 4, 12, null);  /* N45 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (90, 'Выставление сч-фактур и актов', 34, 4, 13, null);  /* N48 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (91, 'Отчет по Морвелу', 34, 4, 14, null);  /* N49 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (92, 'Ежедневный', 34, 4, 15, null);  /* ReportIA */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (93, 'Ассоциация "Ровенд"', 34, 4, 16, null);  /* N69 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (94, 'Расчетное письмо', 93, 4, 16, 0);  /* N70 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (95, 'Местные АвиаЛинии', 93, 4, 16, 1);  /* N73 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (96, 'Взаиморасчеты ТКП', 93, 4, 16, 2);  /* N76 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (97, 'Реест купонов', 93, 4, 16, 3);  /* N72 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (98, 'Реестр ТКП', 93, 4, 16, 4);  /* N78 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (99, 'Реестр МСО', 93, 4, 16, 5);  /* N71 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (100, 'Реестр пачки', 93, 4, 16, 6);  /* N77 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (101, 'Зарвик', 34, 4, 17, null);  /* N74 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (102, 'Реестр ТКП', 101, 4, 17, 0);  /* N75 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (103, 'ООО "ТЗЛ"', 34, 4, 18, null);  /* N79 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (104, 'Выручка по кассе', 103, 4, 18, 0);  /* N86 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (105, 'Кассовый отчет', 103, 4, 18, 1);  /* N88 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (106, 'Расчетное письмо', 103, 4, 18, 2);  /* N90 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (107, 'Субагентский отчет', 103, 4, 18, 3);  /* N91 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (108, 'Реестры', 103, 4, 18, 4);  /* N87 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (109, 'Движение БСО', 103, 4, 18, 5);  /* N92 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (110, 'Кордис-И ', 34, 4, 19, null);  /* N98 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (111, 'Расчетное письмо АК КМВ и ТКП', 110, 4, 19, 0);  /* N95 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (112, 'Реестр купонов АК КМВ', 110, 4, 19, 1);  /* FR1 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (113, 'Ежедекадный отчет ТКП', 110, 4, 19, 2);  /* N99 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (114, 'Диаграмма', 34, 4, 20, null);  /* N102 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (115, 'Брилон', 34, 4, 21, null);  /* N106 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (116, 'Реестр купонов', 115, 4, 21, 0);  /* N108 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (117, 'РП ГазПромАвиа', 115, 4, 21, 1);  /* N107 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (118, 'Сводный по фирмам', 34, 4, 22, null);  /* N120 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (119, 'Помощь', null, 5, null, null);  /* mnuHelp */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (120, 'Справка', 119, 5, 0, null);  /* N22 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (121, 'О программе', 119, 5, 1, null);  /* N23 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (122, 'Выход', null, 6, null, null);  /* mnuExit */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (123, 'System', null, 7, null, null);  /* System1 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (124, 'Период', 123, 7, 0, null);  /* N7 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (125, 'Fix', 123, 7, 1, null);  /* Fix1 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (126, 'Архив', 123, 7, 2, null);  /* N46 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (127, 'Закрыть период', 123, 7, 3, null);  /* N97 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (128, 'Открыть период', 123, 7, 4, null);  /* N118 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (129, 'Выгрузка данных в 1С', 123, 7, 5, null);  /* N101 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (130, 'Мониторинг', 123, 7, 6, null);  /* N103 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (131, 'Импорт данных', 123, 7, 7, null);  /* N104 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (132, 'Экспорт данных', 123, 7, 8, null);  /* N105 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (133, 'Импорт справочников', 123, 7, 9, null);  /* N112 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (134, 'Экспорт справочников', 123, 7, 10, null);  /* N113 */
insert into MENU (IDMENU, MENUNAME, PARENTMENU, ITEM1, ITEM2, ITEM3) values (135, 'Просмотр', null, 8, null, null);  /* N109 */

/* Generators at the highest fixed key; the blank types' further on. */
set generator GEN_OPERATIONTYPE_ID to 7;
set generator GEN_PAYTYPE_ID to 18;
set generator GEN_CURRENCY_ID to 643;
set generator GEN_CARRYTYPE_ID to 5;
set generator GEN_TRAIFF_ID to 3;
set generator GEN_DOCUMENTTYPE_ID to 1;
set generator GEN_AIRCOMPANY_ID to 12;
/* Blank types: the report settings that name an office's own types (the
   partners' and the railway's, [Report] NN, KMV, RZD, ReportOP) default to
   23 and 44; an office's first type is 101, so an unset key never counts
   its rows by accident. */
set generator GEN_BSO_ID to 100;
set generator GEN_PERSON_ID to 10;
set generator GEN_INKASSA_ID to 8251;
