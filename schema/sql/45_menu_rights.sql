/* The cashier's menu rights (role 3). A cashier sells, records his own cash
   and blanks and prints his own day report; the directories, the other
   reports and the System menu's maintenance are the back office's. The
   working period (System > Период) stays his: the sale window lists the days
   of that period.
   Rights apply in the order of IDUSERMENU, later rows winning. These keys are
   below zero so that every row an office adds, whatever key it picks from 1,
   comes after them and wins. */
insert into USERMENU (IDUSERMENU, IDMENU, IDROLE, ACCESS) values (-34, 2, 3, 0);  /* mnuSpravochnik Справочники */
insert into USERMENU (IDUSERMENU, IDMENU, IDROLE, ACCESS) values (-33, 32, 3, 0);  /* N37 Табель */
insert into USERMENU (IDUSERMENU, IDMENU, IDROLE, ACCESS) values (-32, 35, 3, 0);  /* N3 Отчет для бухгалтерии */
insert into USERMENU (IDUSERMENU, IDMENU, IDROLE, ACCESS) values (-31, 36, 3, 0);  /* N29 Движение БСО(по Морвелу) */
insert into USERMENU (IDUSERMENU, IDMENU, IDROLE, ACCESS) values (-30, 37, 3, 0);  /* N4 Отчет по движению БСО (по АК) */
insert into USERMENU (IDUSERMENU, IDMENU, IDROLE, ACCESS) values (-29, 38, 3, 0);  /* N21 Движение бланков (по кассирам) */
insert into USERMENU (IDUSERMENU, IDMENU, IDROLE, ACCESS) values (-28, 39, 3, 0);  /* N5 Статистика по кассам */
insert into USERMENU (IDUSERMENU, IDMENU, IDROLE, ACCESS) values (-27, 40, 3, 0);  /* N6 Остатки по кассирам */
insert into USERMENU (IDUSERMENU, IDMENU, IDROLE, ACCESS) values (-26, 41, 3, 0);  /* ReportRP Расчетное письмо */
insert into USERMENU (IDUSERMENU, IDMENU, IDROLE, ACCESS) values (-25, 62, 3, 0);  /* ReportRK Реестр купонов */
insert into USERMENU (IDUSERMENU, IDMENU, IDROLE, ACCESS) values (-24, 86, 3, 0);  /* N36 Проверка комиссий */
insert into USERMENU (IDUSERMENU, IDMENU, IDROLE, ACCESS) values (-23, 87, 3, 0);  /* N38 Сбойные БСО */
insert into USERMENU (IDUSERMENU, IDMENU, IDROLE, ACCESS) values (-22, 88, 3, 0);  /* N39 Выборка по Фирмам */
insert into USERMENU (IDUSERMENU, IDMENU, IDROLE, ACCESS) values (-21, 89, 3, 0);  /* N45 Сверка базы ТКП */
insert into USERMENU (IDUSERMENU, IDMENU, IDROLE, ACCESS) values (-20, 90, 3, 0);  /* N48 Выставление сч-фактур и актов */
insert into USERMENU (IDUSERMENU, IDMENU, IDROLE, ACCESS) values (-19, 91, 3, 0);  /* N49 Отчет по Морвелу */
insert into USERMENU (IDUSERMENU, IDMENU, IDROLE, ACCESS) values (-18, 92, 3, 0);  /* ReportIA Ежедневный */
insert into USERMENU (IDUSERMENU, IDMENU, IDROLE, ACCESS) values (-17, 93, 3, 0);  /* N69 Ассоциация "Ровенд" */
insert into USERMENU (IDUSERMENU, IDMENU, IDROLE, ACCESS) values (-16, 101, 3, 0);  /* N74 Зарвик */
insert into USERMENU (IDUSERMENU, IDMENU, IDROLE, ACCESS) values (-15, 103, 3, 0);  /* N79 ООО "ТЗЛ" */
insert into USERMENU (IDUSERMENU, IDMENU, IDROLE, ACCESS) values (-14, 110, 3, 0);  /* N98 Кордис-И  */
insert into USERMENU (IDUSERMENU, IDMENU, IDROLE, ACCESS) values (-13, 114, 3, 0);  /* N102 Диаграмма */
insert into USERMENU (IDUSERMENU, IDMENU, IDROLE, ACCESS) values (-12, 115, 3, 0);  /* N106 Брилон */
insert into USERMENU (IDUSERMENU, IDMENU, IDROLE, ACCESS) values (-11, 118, 3, 0);  /* N120 Сводный по фирмам */
insert into USERMENU (IDUSERMENU, IDMENU, IDROLE, ACCESS) values (-10, 125, 3, 0);  /* Fix1 Fix */
insert into USERMENU (IDUSERMENU, IDMENU, IDROLE, ACCESS) values (-9, 126, 3, 0);  /* N46 Архив */
insert into USERMENU (IDUSERMENU, IDMENU, IDROLE, ACCESS) values (-8, 127, 3, 0);  /* N97 Закрыть период */
insert into USERMENU (IDUSERMENU, IDMENU, IDROLE, ACCESS) values (-7, 128, 3, 0);  /* N118 Открыть период */
insert into USERMENU (IDUSERMENU, IDMENU, IDROLE, ACCESS) values (-6, 129, 3, 0);  /* N101 Выгрузка данных в 1С */
insert into USERMENU (IDUSERMENU, IDMENU, IDROLE, ACCESS) values (-5, 130, 3, 0);  /* N103 Мониторинг */
insert into USERMENU (IDUSERMENU, IDMENU, IDROLE, ACCESS) values (-4, 131, 3, 0);  /* N104 Импорт данных */
insert into USERMENU (IDUSERMENU, IDMENU, IDROLE, ACCESS) values (-3, 132, 3, 0);  /* N105 Экспорт данных */
insert into USERMENU (IDUSERMENU, IDMENU, IDROLE, ACCESS) values (-2, 133, 3, 0);  /* N112 Импорт справочников */
insert into USERMENU (IDUSERMENU, IDMENU, IDROLE, ACCESS) values (-1, 134, 3, 0);  /* N113 Экспорт справочников */
