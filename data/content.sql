-- Content of the first page, "grass": twelve levels, four tower kinds in five grades, ten
-- monster kinds and the waves of every level.
--
-- Maps are 1024 points wide and 12 + 84 x rows high, so the grid of 12 columns and the rows
-- fill the picture with even margins; each level's config_params carries its map_height for
-- the tools that draw the map from these rows.

BEGIN TRANSACTION;

INSERT INTO db_version (name, versionnum) VALUES ('database', '1.0.0');

INSERT INTO t_tf_page (id, page_code, page_name, page_type, page_image, page_image2, page_url,
    sort_by, selected, islock, unlock_pageid, unlock_tip, unlock_tip_en, unlock_tip_tw,
    total_level, version_num, config_params, status) VALUES
    (1, 'grass', 'Green Meadows', 0, 'page_grass.png', 'page_grass_2.png', '', 1, 1, 0, 0, '', '', '', 12, '1', '', 1);

-- Attack flags: the arrow tower reads arrow_attack, the turret reads thunder_attack, the thunder
-- tower reads turret_attack and the venom tower reads venom_attack. Bats and the dragon fly above
-- turret shells, ghosts let arrows and turret shells pass through, golems shrug off venom.
-- Ghost thunder_attack 1 -> 0: the turret hurt ghosts too, so the thunder tower, which hurts
-- every kind, had no monster only it could meet and was bought only where it was cheapest per
-- hit; now ghosts fall only to thunder and venom. Dragon eat_life 8 -> 6: a dragon that got
-- through cost most strategies that reached it on level 12 all but one or two lives, a win
-- without a star; with 6 several of them keep a star.
INSERT INTO t_tf_monster (id, monster_code, monster_name, monster_image, monster_image_num,
    monster_voice, monster_speed, monster_hp, die_reward_money, eat_life, is_boss, version_num,
    config_params, status, arrow_attack, thunder_attack, turret_attack, venom_attack,
    monster_offsety, bullet_offsety) VALUES
    (1, 'slime', 'Slime', 'monster_slime', 4, '', 50, 60, 10, 1, 0, '1', '', 1, 1, 1, 1, 1, 0.0, 0.5),
    (2, 'rat', 'Rat', 'monster_rat', 4, '', 90, 35, 8, 1, 0, '1', '', 1, 1, 1, 1, 1, 0.0, 0.4),
    (3, 'beetle', 'Beetle', 'monster_beetle', 4, '', 35, 180, 20, 2, 0, '1', '', 1, 1, 1, 1, 1, 0.0, 0.5),
    (4, 'wolf', 'Wolf', 'monster_wolf', 4, '', 100, 80, 14, 1, 0, '1', '', 1, 1, 1, 1, 1, 0.0, 0.5),
    (5, 'bat', 'Bat', 'monster_bat', 4, '', 80, 50, 12, 1, 0, '1', '', 1, 1, 0, 1, 1, 12.0, 0.6),
    (6, 'ghost', 'Ghost', 'monster_ghost', 4, '', 55, 90, 15, 1, 0, '1', '', 1, 0, 0, 1, 1, 8.0, 0.6),
    (7, 'knight', 'Knight', 'monster_knight', 4, '', 45, 260, 25, 2, 0, '1', '', 1, 1, 1, 1, 1, 0.0, 0.55),
    (8, 'golem', 'Golem', 'monster_golem', 4, '', 30, 400, 35, 3, 0, '1', '', 1, 1, 1, 1, 0, 0.0, 0.6),
    (9, 'ogre', 'Ogre Chief', 'monster_ogre', 6, '', 30, 1600, 200, 5, 1, '1', '', 1, 1, 1, 1, 1, 0.0, 0.6),
    (10, 'dragon', 'Dragon', 'monster_dragon', 6, '', 40, 2700, 400, 6, 1, '1', '', 1, 1, 0, 1, 1, 16.0, 0.55);

-- build_spend is what a tower of the grade has cost in all, update_spend the price of the next
-- grade and cancel_giveback about 60 percent of build_spend. Venom hits slow a monster to
-- delay_speed_per percent of its speed for delay_speed_timer milliseconds.
-- Each kind's role: arrow, cheap single shots that reach bats (the cheapest kind at every grade;
-- the thunder tower fires faster, so "fast" is not the arrow's to claim); turret, heavy shells
-- for tough walkers (the hardest hit at every grade); thunder, magic that ghosts do not resist;
-- venom, poison that slows.
-- Thunder, every grade: attack_value x0.72 (18, 28, 42, 60, 85 -> 13, 20, 30, 43, 61), fire_range
-- -10 (180..230 -> 170..220), build_spend +30 (200, 350, 570, 870, 1270 -> 230, 380, 600, 900,
-- 1300) and cancel_giveback +20 (about 60 percent of the new build_spend): hurting every kind at
-- the best damage per gold, thunder towers alone three-starred every level from 5 on; now they
-- deal less per gold than the kinds that ignore some monsters, and thunder-only three-stars 3 of
-- levels 5-12.
INSERT INTO t_tf_tower (id, tower_type, tower_type_name, tower_code, tower_name, tower_grade,
    tower_voice, tower_image, tower_image_num, build_spend, update_spend, cancel_giveback,
    fire_space_timer, fire_range, attack_value, delay_speed_per, delay_speed_timer, bullet_image,
    bullet_image_num, bullet_hitimage, bullet_hitimage_num, bullet_speed, bullet_isdouble,
    version_num, config_params, status) VALUES
    (1, 0, 'Arrow', 'arrow_1', 'Arrow Tower I', 1, '', 'tower_arrow_1', 4, 100, 80, 60, 800, 210, 12, 0, 0, 'bullet_arrow', 1, 'hit_arrow', 3, 600, 0, '1', '', 1),
    (2, 0, 'Arrow', 'arrow_2', 'Arrow Tower II', 2, '', 'tower_arrow_2', 4, 180, 120, 110, 750, 225, 20, 0, 0, 'bullet_arrow', 1, 'hit_arrow', 3, 620, 0, '1', '', 1),
    (3, 0, 'Arrow', 'arrow_3', 'Arrow Tower III', 3, '', 'tower_arrow_3', 4, 300, 170, 180, 700, 240, 32, 0, 0, 'bullet_arrow', 1, 'hit_arrow', 3, 640, 0, '1', '', 1),
    (4, 0, 'Arrow', 'arrow_4', 'Arrow Tower IV', 4, '', 'tower_arrow_4', 4, 470, 240, 280, 650, 255, 48, 0, 0, 'bullet_arrow', 1, 'hit_arrow', 3, 660, 1, '1', '', 1),
    (5, 0, 'Arrow', 'arrow_5', 'Arrow Tower V', 5, '', 'tower_arrow_5', 4, 710, 0, 425, 600, 270, 70, 0, 0, 'bullet_arrow', 1, 'hit_arrow', 3, 680, 1, '1', '', 1),
    (6, 1, 'Turret', 'turret_1', 'Turret I', 1, '', 'tower_turret_1', 4, 160, 120, 95, 1600, 230, 40, 0, 0, 'bullet_turret', 2, 'hit_turret', 4, 420, 0, '1', '', 1),
    (7, 1, 'Turret', 'turret_2', 'Turret II', 2, '', 'tower_turret_2', 4, 280, 180, 170, 1500, 240, 65, 0, 0, 'bullet_turret', 2, 'hit_turret', 4, 440, 0, '1', '', 1),
    (8, 1, 'Turret', 'turret_3', 'Turret III', 3, '', 'tower_turret_3', 4, 460, 260, 275, 1400, 255, 100, 0, 0, 'bullet_turret', 2, 'hit_turret', 4, 460, 0, '1', '', 1),
    (9, 1, 'Turret', 'turret_4', 'Turret IV', 4, '', 'tower_turret_4', 4, 720, 360, 430, 1300, 270, 150, 0, 0, 'bullet_turret', 2, 'hit_turret', 4, 480, 0, '1', '', 1),
    (10, 1, 'Turret', 'turret_5', 'Turret V', 5, '', 'tower_turret_5', 4, 1080, 0, 650, 1200, 285, 220, 0, 0, 'bullet_turret', 2, 'hit_turret', 4, 500, 0, '1', '', 1),
    (11, 2, 'Thunder', 'thunder_1', 'Thunder Tower I', 1, '', 'tower_thunder_1', 4, 230, 150, 140, 500, 170, 13, 0, 0, 'bullet_thunder', 3, 'hit_thunder', 3, 1000, 0, '1', '', 1),
    (12, 2, 'Thunder', 'thunder_2', 'Thunder Tower II', 2, '', 'tower_thunder_2', 4, 380, 220, 230, 480, 180, 20, 0, 0, 'bullet_thunder', 3, 'hit_thunder', 3, 1000, 0, '1', '', 1),
    (13, 2, 'Thunder', 'thunder_3', 'Thunder Tower III', 3, '', 'tower_thunder_3', 4, 600, 300, 360, 460, 190, 30, 0, 0, 'bullet_thunder', 3, 'hit_thunder', 3, 1000, 0, '1', '', 1),
    (14, 2, 'Thunder', 'thunder_4', 'Thunder Tower IV', 4, '', 'tower_thunder_4', 4, 900, 400, 540, 440, 205, 43, 0, 0, 'bullet_thunder', 3, 'hit_thunder', 3, 1000, 0, '1', '', 1),
    (15, 2, 'Thunder', 'thunder_5', 'Thunder Tower V', 5, '', 'tower_thunder_5', 4, 1300, 0, 780, 420, 220, 61, 0, 0, 'bullet_thunder', 3, 'hit_thunder', 3, 1000, 1, '1', '', 1),
    (16, 3, 'Venom', 'venom_1', 'Venom Tower I', 1, '', 'tower_venom_1', 4, 140, 110, 85, 1000, 200, 8, 60, 1500, 'bullet_venom', 2, 'hit_venom', 4, 500, 0, '1', '', 1),
    (17, 3, 'Venom', 'venom_2', 'Venom Tower II', 2, '', 'tower_venom_2', 4, 250, 160, 150, 950, 210, 12, 55, 1800, 'bullet_venom', 2, 'hit_venom', 4, 520, 0, '1', '', 1),
    (18, 3, 'Venom', 'venom_3', 'Venom Tower III', 3, '', 'tower_venom_3', 4, 410, 230, 245, 900, 220, 18, 50, 2100, 'bullet_venom', 2, 'hit_venom', 4, 540, 0, '1', '', 1),
    (19, 3, 'Venom', 'venom_4', 'Venom Tower IV', 4, '', 'tower_venom_4', 4, 640, 320, 385, 850, 235, 26, 45, 2400, 'bullet_venom', 2, 'hit_venom', 4, 560, 0, '1', '', 1),
    (20, 3, 'Venom', 'venom_5', 'Venom Tower V', 5, '', 'tower_venom_5', 4, 960, 0, 575, 800, 250, 36, 40, 2800, 'bullet_venom', 2, 'hit_venom', 4, 580, 1, '1', '', 1);

-- Ogre Camp's init_money 850 -> 760: with its waves as retuned below, the adaptive player loses a
-- life either way, but at 850 the median strategy's difficulty was 1.214, below Misty Marsh's
-- 1.231; at 760 it is 1.571. Thorn Pass's 900 -> 950 goes with its tougher first wave: four
-- other strategies win it instead of three (see level 11's waves).
INSERT INTO t_tf_level (id, page_id, page_code, level_name, level_num, level_bgimage,
    level_smallimage, init_money, total_life, monster_totalbatch, monster_path1, monster_path2,
    tower_path, box_path, ice_lock_timer, bomb_hurt_hp, bomb_hurt_range, bigbomb_hurt_hp,
    tower_grade_max, version_num, config_params, status, open_tower_venom, open_prompt,
    prompt_type, prompt_name) VALUES
    (1, 1, 'grass', 'Meadow Gate', 1, 'map_grass_01.png', 'map_grass_01_small.png', 300, 20, 6, '1,3#4,3#4,10#8,10#8,3#12,3#12,10#15,10#16,10', '', '9=6#3=4#6=5,8,11#10=9#11=4#13=5,8#14=11', '', 3000, 200, 126, 400, 3, '1', 'map_height=1356', 1, 0, 0, 0, ''),
    (2, 1, 'grass', 'Beetle Hollow', 2, 'map_grass_02.png', 'map_grass_02_small.png', 320, 20, 7, '1,10#3,10#3,2#7,2#7,8#10,8#10,3#14,3#14,9#15,9#16,9', '', '8=6#2=3,6,9#4=5,11#5=3#8=4,9#11=5#12=2,7#13=5#15=7,10', '', 3000, 240, 126, 500, 3, '1', 'map_height=1356', 1, 0, 1, 1, 'prompt_skill'),
    (3, 1, 'grass', 'Fern Crossing', 3, 'map_grass_03.png', 'map_grass_03_small.png', 360, 18, 8, '1,6#3,6#3,11#6,11#6,2#9,2#9,11#12,11#12,2#15,2#15,7#16,7#17,7', '', '4=9#2=5,10#4=4,7#7=4,6,8,10#8=12#10=3,5,7,9#13=4,6,9#14=3#16=5,8', '', 3000, 280, 126, 600, 3, '1', 'map_height=1440', 1, 1, 1, 2, 'prompt_venom'),
    (4, 1, 'grass', 'Twin Brooks', 4, 'map_grass_04.png', 'map_grass_04_small.png', 560, 18, 9, '1,2#6,2#6,5#10,5#10,2#14,2#14,6#17,6#18,6', '1,11#6,11#6,8#10,8#10,11#14,11#14,6#17,6#18,6', '8=4#4=3,10#7=6#8=9#9=6#11=6:7#12=3,10#13=4,9#15=5,7#16=7', '', 3500, 320, 126, 700, 4, '1', 'map_height=1524', 1, 1, 1, 3, 'prompt_twopath'),
    (5, 1, 'grass', 'Bat Hill', 5, 'map_grass_05.png', 'map_grass_05_small.png', 620, 16, 10, '2,1#2,5#5,5#5,2#9,2#9,6#12,6#12,3#16,3#16,7#17,7#18,7', '4,12#4,9#8,9#8,11#12,11#12,8#16,8#16,7#17,7#18,7', '3=3#1=4#6=10#7=3,7#10=4,10#11=7#13=7,9#14=4#15=6#17=5,8', '', 3500, 360, 126, 800, 4, '1', 'map_height=1524', 1, 1, 1, 4, 'prompt_immune'),
    (6, 1, 'grass', 'Stone Fields', 6, 'map_grass_06.png', 'map_grass_06_small.png', 700, 16, 10, '1,4#4,4#4,2#8,2#8,6#11,6#11,3#15,3#15,6#18,6#19,6', '1,9#4,9#4,11#8,11#8,8#13,8#13,6#18,6#19,6', '13=5#3=3,10#6=3,10#7=7#9=4,7,9#11=7#12=4#14=7#16=5,7#17=7', '', 3500, 400, 168, 900, 4, '1', 'map_height=1608', 1, 1, 1, 4, 'prompt_immune'),
    (7, 1, 'grass', 'Old Mill', 7, 'map_grass_07.png', 'map_grass_07_small.png', 720, 15, 12, '1,2#5,2#5,10#9,10#9,3#13,3#13,10#17,10#17,6#19,6#20,6', '1,11#3,11#3,6#5,6#5,10#9,10#9,3#13,3#13,10#17,10#17,6#19,6#20,6', '4=8#2=7,9#3=1#4=4,10#6=3,5,7,11#7=9#11=4,7#14=6#15=9#16=5#18=7', '', 4000, 440, 168, 1000, 5, '1', 'map_height=1692', 1, 1, 1, 5, 'prompt_grade'),
    (8, 1, 'grass', 'Ogre Bridge', 8, 'map_grass_08.png', 'map_grass_08_small.png', 760, 15, 12, '4,1#4,4#8,4#8,2#12,2#12,5#16,5#16,6#19,6#20,6', '4,12#4,9#8,9#8,11#12,11#12,8#16,8#16,6#19,6#20,6', '14=6#3=3,10#5=5,8#6=3,10#7=5,8#10=3,10#12=6:7#13=3,9#17=5,7', '', 4000, 480, 168, 1200, 5, '1', 'map_height=1692', 1, 1, 1, 6, 'prompt_boss'),
    (9, 1, 'grass', 'Misty Marsh', 9, 'map_grass_09.png', 'map_grass_09_small.png', 800, 14, 13, '1,3#6,3#6,6#3,6#3,10#9,10#9,7#12,7#12,2#16,2#16,6#20,6#21,6', '10,12#10,11#14,11#14,8#18,8#18,6#20,6#21,6', '4=4#2=5#4=8#7=5,9#8=11#10=6,9#11=4#12=12#13=7,9#14=3#15=9#16=7#17=5#19=7', '', 4000, 520, 168, 1300, 5, '1', 'map_height=1776', 1, 1, 0, 0, ''),
    (10, 1, 'grass', 'Ogre Camp', 10, 'map_grass_10.png', 'map_grass_10_small.png', 760, 12, 14, '1,2#4,2#4,6#7,6#7,2#11,2#11,5#15,5#15,2#19,2#19,6#21,6#22,6', '1,11#4,11#4,8#7,8#7,11#11,11#11,8#15,8#15,11#19,11#19,6#21,6#22,6', '5=4#3=3,9#5=7,10#7=7#9=3,6,10#12=6#13=4,7,9#14=6#17=3,6:7,10#20=5,7', '', 4500, 560, 168, 1400, 5, '1', 'map_height=1860', 1, 1, 0, 0, ''),
    (11, 1, 'grass', 'Thorn Pass', 11, 'map_grass_11.png', 'map_grass_11_small.png', 950, 12, 15, '2,1#2,6#6,6#6,2#10,2#10,6#14,6#14,2#18,2#18,6#21,6#22,6', '2,12#2,7#6,7#6,11#10,11#10,7#14,7#14,11#18,11#18,6#21,6#22,6', '4=5#1=6,8#4=8#7=6,8#8=3,10#9=6,8#12=5,8#15=6,8#16=3,10#19=5,7', '', 4500, 600, 168, 1500, 5, '1', 'map_height=1860', 1, 1, 0, 0, ''),
    (12, 1, 'grass', 'Dragon Keep', 12, 'map_grass_12.png', 'map_grass_12_small.png', 1100, 10, 16, '1,2#3,2#3,6#6,6#6,2#9,2#9,6#12,6#12,2#15,2#15,6#18,6#18,2#21,2#21,6#22,6#23,6', '1,11#3,11#3,7#6,7#6,11#9,11#9,7#12,7#12,11#15,11#15,7#18,7#18,11#21,11#21,6#22,6#23,6', '4=5#4=3,8,10#7=4,6,9#10=3,5,8#13=4,6,9#16=5,8#19=4,6,9#20=7#22=5,7', '', 5000, 640, 168, 1800, 5, '1', 'map_height=1944', 1, 1, 1, 6, 'prompt_boss');

-- One row per entry of a wave; an entry releases its one or two kinds side by side. Within a
-- level, hit points grow by about a twentieth per wave. Across the page the levels grow harder
-- through tougher kinds, more monsters immune to a tower and fewer lives, so the hit points of
-- levels 2 and 5 to 12 are scaled down from that per-wave rule (to between 0.45 and 0.9) and
-- the immune crowds of levels 5 and 7 thinned.
-- With ghosts immune to turret shells and the thunder tower weaker, the hit points of levels 5
-- to 12 were scaled again, every monster_hp and monster2_hp of the level by the factor in its
-- level's line below (rounded), measured by hearthward-bot --report: the factors keep the
-- adaptive player three-starring every level and at least three other strategies winning each
-- of levels 5-12, and put the median strategy's difficulty in rising order where the checks
-- allowed (the report says where it still steps down).
-- A third pass gave the late levels their tension. Three stars need 90 percent of the life left,
-- and the share of life the adaptive player loses is not to fall from a level to the next, so
-- once it loses life it must lose about one life a level to the end: levels 9-12 now cost it
-- one life each (1/14, 1/12, 1/12, 1/10 of the life), levels 4 and 6, where it lost one, none.
-- Each level's line says what was scaled again and what the report showed before and after;
-- the factors there multiply the hit points the second pass left, and "wave N x" scales that
-- wave's rows alone on top of the level's factor.
INSERT INTO t_tf_level_monster (id, page_id, level_num, batch_num, seq_id, monster_path,
    monster_id, monster_num, monster_hp, monster_diemoney, monster2_path, monster2_id,
    monster2_num, monster2_hp, monster2_diemoney, version_num, config_params, status,
    monster_scale, monster2_scale) VALUES
    -- level 1
    (1, 1, 1, 1, 1, 1, 1, 5, 60, 10, 0, 0, 0, 0, 0, '1', '', 1, 1.0, 1.0),
    (2, 1, 1, 2, 1, 1, 1, 6, 63, 10, 0, 0, 0, 0, 0, '1', '', 1, 1.0, 1.0),
    (3, 1, 1, 3, 1, 1, 2, 5, 38, 8, 0, 0, 0, 0, 0, '1', '', 1, 0.9, 1.0),
    (4, 1, 1, 4, 1, 1, 1, 6, 69, 10, 0, 0, 0, 0, 0, '1', '', 1, 1.0, 1.0),
    (5, 1, 1, 4, 2, 1, 2, 4, 40, 8, 0, 0, 0, 0, 0, '1', '', 1, 0.9, 1.0),
    (6, 1, 1, 5, 1, 1, 1, 5, 72, 10, 1, 2, 5, 42, 8, '1', '', 1, 1.0, 0.9),
    (7, 1, 1, 6, 1, 1, 1, 8, 75, 10, 0, 0, 0, 0, 0, '1', '', 1, 1.0, 1.0),
    (8, 1, 1, 6, 2, 1, 2, 6, 44, 8, 0, 0, 0, 0, 0, '1', '', 1, 0.9, 1.0),
    -- level 2
    (9, 1, 2, 1, 1, 1, 1, 8, 62, 10, 0, 0, 0, 0, 0, '1', '', 1, 1.0, 1.0),
    (10, 1, 2, 2, 1, 1, 2, 10, 38, 8, 0, 0, 0, 0, 0, '1', '', 1, 0.9, 1.0),
    (11, 1, 2, 3, 1, 1, 3, 4, 205, 20, 0, 0, 0, 0, 0, '1', '', 1, 1.1, 1.0),
    (12, 1, 2, 4, 1, 1, 1, 8, 71, 10, 1, 2, 5, 41, 8, '1', '', 1, 1.0, 0.9),
    (13, 1, 2, 5, 1, 1, 3, 5, 223, 20, 0, 0, 0, 0, 0, '1', '', 1, 1.1, 1.0),
    (14, 1, 2, 5, 2, 1, 2, 8, 43, 8, 0, 0, 0, 0, 0, '1', '', 1, 0.9, 1.0),
    (15, 1, 2, 6, 1, 1, 1, 10, 77, 10, 1, 3, 4, 233, 20, '1', '', 1, 1.0, 1.1),
    (16, 1, 2, 7, 1, 1, 3, 6, 242, 20, 1, 2, 10, 47, 8, '1', '', 1, 1.1, 0.9),
    -- level 3
    (17, 1, 3, 1, 1, 1, 1, 10, 75, 10, 0, 0, 0, 0, 0, '1', '', 1, 1.0, 1.0),
    (18, 1, 3, 2, 1, 1, 4, 5, 105, 14, 0, 0, 0, 0, 0, '1', '', 1, 1.0, 1.0),
    (19, 1, 3, 3, 1, 1, 2, 10, 48, 8, 1, 1, 5, 82, 10, '1', '', 1, 0.9, 1.0),
    (20, 1, 3, 4, 1, 1, 3, 6, 259, 20, 0, 0, 0, 0, 0, '1', '', 1, 1.1, 1.0),
    (21, 1, 3, 5, 1, 1, 4, 8, 120, 14, 0, 0, 0, 0, 0, '1', '', 1, 1.0, 1.0),
    (22, 1, 3, 5, 2, 1, 1, 8, 90, 10, 0, 0, 0, 0, 0, '1', '', 1, 1.0, 1.0),
    (23, 1, 3, 6, 1, 1, 3, 5, 281, 20, 1, 4, 5, 125, 14, '1', '', 1, 1.1, 1.0),
    (24, 1, 3, 7, 1, 1, 2, 13, 57, 8, 1, 1, 8, 98, 10, '1', '', 1, 0.9, 1.0),
    (25, 1, 3, 8, 1, 1, 3, 8, 304, 20, 1, 4, 8, 135, 14, '1', '', 1, 1.1, 1.0),
    -- level 4: hit points x0.90 (from the per-wave rule): the adaptive player lost a life in
    --   wave 1, and the level's mean difficulty, 0.661, stood above level 5's; now 0.535.
    (26, 1, 4, 1, 1, 1, 1, 5, 70, 10, 2, 1, 5, 70, 10, '1', '', 1, 1.0, 1.0),
    (27, 1, 4, 2, 1, 1, 2, 6, 43, 8, 0, 0, 0, 0, 0, '1', '', 1, 0.9, 1.0),
    (28, 1, 4, 2, 2, 2, 2, 6, 43, 8, 0, 0, 0, 0, 0, '1', '', 1, 0.9, 1.0),
    (29, 1, 4, 3, 1, 1, 4, 4, 103, 14, 2, 3, 3, 231, 20, '1', '', 1, 1.0, 1.1),
    (30, 1, 4, 4, 1, 1, 3, 3, 242, 20, 2, 4, 4, 108, 14, '1', '', 1, 1.1, 1.0),
    (31, 1, 4, 5, 1, 1, 1, 6, 85, 10, 2, 2, 6, 50, 8, '1', '', 1, 1.0, 0.9),
    (32, 1, 4, 6, 1, 1, 4, 5, 117, 14, 2, 4, 5, 117, 14, '1', '', 1, 1.0, 1.0),
    (33, 1, 4, 7, 1, 1, 3, 4, 274, 20, 2, 3, 4, 274, 20, '1', '', 1, 1.1, 1.1),
    (34, 1, 4, 8, 1, 1, 2, 8, 55, 8, 2, 4, 5, 126, 14, '1', '', 1, 0.9, 1.0),
    (35, 1, 4, 8, 2, 2, 1, 6, 94, 10, 0, 0, 0, 0, 0, '1', '', 1, 1.0, 1.0),
    (36, 1, 4, 9, 1, 1, 3, 5, 295, 20, 2, 4, 6, 131, 14, '1', '', 1, 1.1, 1.0),
    (37, 1, 4, 9, 2, 1, 4, 5, 131, 14, 2, 3, 3, 295, 20, '1', '', 1, 1.0, 1.1),
    -- level 5: hit points x0.68 (tried x0.60 and x0.80: the median strategy's difficulty 0.375,
    --   below level 4's, and 0.812), then x0.90 (x0.61 in all): easier level 6 had a mean
    --   difficulty of 0.582, level 5's own; now 0.550.
    (38, 1, 5, 1, 1, 1, 1, 5, 35, 10, 2, 2, 5, 20, 8, '1', '', 1, 1.0, 0.9),
    (39, 1, 5, 2, 1, 1, 5, 5, 31, 12, 0, 0, 0, 0, 0, '1', '', 1, 0.9, 1.0),
    (40, 1, 5, 3, 1, 2, 6, 3, 58, 15, 0, 0, 0, 0, 0, '1', '', 1, 1.0, 1.0),
    (41, 1, 5, 4, 1, 1, 5, 5, 33, 12, 2, 6, 3, 60, 15, '1', '', 1, 0.9, 1.0),
    (42, 1, 5, 5, 1, 1, 3, 4, 125, 20, 2, 4, 5, 56, 14, '1', '', 1, 1.1, 1.0),
    (43, 1, 5, 6, 1, 1, 6, 3, 65, 15, 0, 0, 0, 0, 0, '1', '', 1, 1.0, 1.0),
    (44, 1, 5, 6, 2, 2, 5, 6, 36, 12, 0, 0, 0, 0, 0, '1', '', 1, 0.9, 1.0),
    (45, 1, 5, 7, 1, 1, 4, 6, 60, 14, 2, 5, 5, 38, 12, '1', '', 1, 1.0, 0.9),
    (46, 1, 5, 8, 1, 1, 3, 4, 140, 20, 2, 6, 2, 70, 15, '1', '', 1, 1.1, 1.0),
    (47, 1, 5, 9, 1, 1, 5, 6, 40, 12, 2, 5, 6, 40, 12, '1', '', 1, 0.9, 0.9),
    (48, 1, 5, 10, 1, 1, 6, 2, 76, 15, 2, 4, 6, 68, 14, '1', '', 1, 1.0, 1.0),
    (49, 1, 5, 10, 2, 1, 3, 4, 150, 20, 2, 5, 6, 42, 12, '1', '', 1, 1.1, 0.9),
    -- level 6: hit points x0.62 (x0.65: the median level with level 5's; x1.0: one other strategy
    --   won); wave 10's golems 3 -> 2 (row 59): on the earlier content the adaptive player lost 6
    --   lives in that wave. Then x0.90 (x0.56 in all): the adaptive player lost a life in wave 10
    --   (1/16 of its life, more than it lost on levels 7 and 8); now none, the median 0.688.
    (50, 1, 6, 1, 1, 1, 1, 6, 35, 10, 2, 2, 6, 21, 8, '1', '', 1, 1.0, 0.9),
    (51, 1, 6, 2, 1, 1, 7, 3, 159, 25, 0, 0, 0, 0, 0, '1', '', 1, 1.1, 1.0),
    (52, 1, 6, 3, 1, 2, 8, 2, 257, 35, 0, 0, 0, 0, 0, '1', '', 1, 1.3, 1.0),
    (53, 1, 6, 4, 1, 1, 7, 3, 176, 25, 2, 4, 5, 54, 14, '1', '', 1, 1.1, 1.0),
    (54, 1, 6, 5, 1, 1, 5, 6, 35, 12, 2, 6, 5, 63, 15, '1', '', 1, 0.9, 1.0),
    (55, 1, 6, 6, 1, 1, 8, 2, 293, 35, 2, 7, 3, 190, 25, '1', '', 1, 1.3, 1.1),
    (56, 1, 6, 7, 1, 1, 4, 6, 61, 14, 2, 4, 6, 61, 14, '1', '', 1, 1.0, 1.0),
    (57, 1, 6, 8, 1, 1, 6, 6, 71, 15, 2, 8, 2, 317, 35, '1', '', 1, 1.0, 1.3),
    (58, 1, 6, 9, 1, 1, 7, 4, 213, 25, 2, 5, 6, 41, 12, '1', '', 1, 1.1, 0.9),
    (59, 1, 6, 10, 1, 1, 8, 2, 340, 35, 2, 7, 4, 221, 25, '1', '', 1, 1.3, 1.1),
    (60, 1, 6, 10, 2, 1, 4, 6, 68, 14, 2, 6, 6, 76, 15, '1', '', 1, 1.0, 1.0),
    -- level 7: hit points x1.10 (x1.0: the median 0.267, far below level 6's; x1.25: 1.083).
    (61, 1, 7, 1, 1, 1, 1, 16, 55, 10, 2, 2, 12, 32, 8, '1', '', 1, 1.0, 0.9),
    (62, 1, 7, 2, 1, 2, 4, 12, 76, 14, 0, 0, 0, 0, 0, '1', '', 1, 1.0, 1.0),
    (63, 1, 7, 3, 1, 1, 3, 9, 179, 20, 2, 5, 5, 50, 12, '1', '', 1, 1.1, 0.9),
    (64, 1, 7, 4, 1, 1, 7, 8, 271, 25, 0, 0, 0, 0, 0, '1', '', 1, 1.1, 1.0),
    (65, 1, 7, 5, 1, 2, 6, 8, 98, 15, 1, 4, 9, 87, 14, '1', '', 1, 1.0, 1.0),
    (66, 1, 7, 6, 1, 1, 8, 4, 454, 35, 2, 3, 6, 205, 20, '1', '', 1, 1.3, 1.1),
    (67, 1, 7, 7, 1, 1, 5, 7, 59, 12, 0, 0, 0, 0, 0, '1', '', 1, 0.9, 1.0),
    (68, 1, 7, 7, 2, 2, 2, 16, 41, 8, 0, 0, 0, 0, 0, '1', '', 1, 0.9, 1.0),
    (69, 1, 7, 8, 1, 1, 7, 9, 318, 25, 2, 6, 6, 110, 15, '1', '', 1, 1.1, 1.0),
    (70, 1, 7, 9, 1, 1, 4, 16, 101, 14, 2, 4, 16, 101, 14, '1', '', 1, 1.0, 1.0),
    (71, 1, 7, 10, 1, 1, 8, 6, 527, 35, 2, 7, 6, 342, 25, '1', '', 1, 1.3, 1.1),
    (72, 1, 7, 11, 1, 1, 5, 16, 68, 12, 2, 6, 12, 122, 15, '1', '', 1, 0.9, 1.0),
    (73, 1, 7, 12, 1, 1, 8, 8, 563, 35, 2, 7, 9, 365, 25, '1', '', 1, 1.3, 1.1),
    (74, 1, 7, 12, 2, 1, 4, 16, 112, 14, 2, 5, 12, 70, 12, '1', '', 1, 1.0, 0.9),
    -- level 8: hit points x0.85 (x1.0: two other strategies won), then x0.90 (x0.77 in all):
    --   three other strategies won, the fewest the checks allow; now six, the mean difficulty
    --   0.896 (was 1.032), still between level 7's 0.742 and level 9's 1.078.
    (75, 1, 8, 1, 1, 1, 1, 6, 43, 10, 2, 1, 6, 43, 10, '1', '', 1, 1.0, 1.0),
    (76, 1, 8, 2, 1, 1, 4, 5, 59, 14, 2, 2, 6, 26, 8, '1', '', 1, 1.0, 0.9),
    (77, 1, 8, 3, 1, 1, 3, 4, 140, 20, 2, 3, 4, 140, 20, '1', '', 1, 1.1, 1.1),
    (78, 1, 8, 4, 1, 1, 6, 5, 74, 15, 2, 5, 5, 40, 12, '1', '', 1, 1.0, 0.9),
    (79, 1, 8, 5, 1, 1, 7, 4, 221, 25, 2, 4, 5, 68, 14, '1', '', 1, 1.1, 1.0),
    (80, 1, 8, 6, 1, 2, 8, 3, 356, 35, 0, 0, 0, 0, 0, '1', '', 1, 1.3, 1.0),
    (81, 1, 8, 7, 1, 1, 5, 6, 47, 12, 2, 6, 5, 84, 15, '1', '', 1, 0.9, 1.0),
    (82, 1, 8, 8, 1, 1, 7, 4, 249, 25, 2, 7, 4, 249, 25, '1', '', 1, 1.1, 1.1),
    (83, 1, 8, 9, 1, 1, 4, 7, 79, 14, 2, 5, 6, 50, 12, '1', '', 1, 1.0, 0.9),
    (84, 1, 8, 10, 1, 1, 8, 3, 412, 35, 2, 6, 5, 93, 15, '1', '', 1, 1.3, 1.0),
    (85, 1, 8, 11, 1, 1, 7, 5, 277, 25, 2, 8, 2, 427, 35, '1', '', 1, 1.1, 1.3),
    (86, 1, 8, 11, 2, 1, 4, 6, 86, 14, 2, 5, 6, 54, 12, '1', '', 1, 1.0, 0.9),
    (87, 1, 8, 12, 1, 1, 9, 1, 1764, 200, 2, 7, 4, 287, 25, '1', '', 1, 1.5, 1.1),
    -- level 9: hit points x0.72 (x0.85 and x0.90: four and five other strategies won, the median
    --   1.231 and 1.154), then x1.15 (x0.83 in all) and wave 1 x3.0 (row 88: rats 24 -> 83,
    --   slimes 42 -> 145, an opening that tests the first towers): the adaptive player kept every
    --   life and the mean difficulty, 0.962, stood below level 8's; now it loses one and 1.078.
    --   x1.10 or x1.25 alone: still no life lost.
    (88, 1, 9, 1, 1, 1, 2, 6, 83, 8, 2, 1, 5, 145, 10, '1', '', 1, 0.9, 1.0),
    (89, 1, 9, 2, 1, 1, 6, 4, 76, 15, 2, 6, 4, 76, 15, '1', '', 1, 1.0, 1.0),
    (90, 1, 9, 3, 1, 1, 5, 5, 44, 12, 2, 4, 4, 70, 14, '1', '', 1, 0.9, 1.0),
    (91, 1, 9, 4, 1, 1, 3, 4, 164, 20, 2, 7, 2, 238, 25, '1', '', 1, 1.1, 1.1),
    (92, 1, 9, 5, 1, 1, 8, 2, 382, 35, 0, 0, 0, 0, 0, '1', '', 1, 1.3, 1.0),
    (93, 1, 9, 6, 1, 1, 4, 6, 79, 14, 2, 4, 5, 79, 14, '1', '', 1, 1.0, 1.0),
    (94, 1, 9, 7, 1, 1, 7, 4, 269, 25, 2, 5, 5, 52, 12, '1', '', 1, 1.1, 0.9),
    (95, 1, 9, 8, 1, 1, 6, 5, 97, 15, 2, 8, 2, 429, 35, '1', '', 1, 1.0, 1.3),
    (96, 1, 9, 9, 1, 1, 3, 4, 200, 20, 2, 3, 4, 200, 20, '1', '', 1, 1.1, 1.1),
    (97, 1, 9, 10, 1, 1, 5, 6, 57, 12, 2, 6, 5, 103, 15, '1', '', 1, 0.9, 1.0),
    (98, 1, 9, 11, 1, 1, 8, 3, 477, 35, 2, 7, 4, 309, 25, '1', '', 1, 1.3, 1.1),
    (99, 1, 9, 12, 1, 1, 4, 6, 99, 14, 2, 6, 5, 110, 15, '1', '', 1, 1.0, 1.0),
    (100, 1, 9, 12, 2, 1, 5, 5, 61, 12, 2, 2, 6, 43, 8, '1', '', 1, 0.9, 0.9),
    (101, 1, 9, 13, 1, 1, 7, 5, 331, 25, 2, 8, 3, 508, 35, '1', '', 1, 1.1, 1.3),
    -- level 10: hit points x0.84 (x0.78: the median 0.417, below level 9's; x0.85: 1.357, above
    --   level 11's); wave 9's golems 3 -> 2 (row 110): the adaptive player lost 2 to 4 lives in
    --   that wave. Then x1.10 (x0.92 in all), wave 1 x1.5 (row 102: slimes 45 -> 74, rats 27 ->
    --   45) and init_money 850 -> 760: the median, 1.143, stepped down from level 9's and the
    --   adaptive player kept every life; now the median 1.571 and one life lost. x1.10 alone: the
    --   median 1.214, below level 9's new 1.231.
    (102, 1, 10, 1, 1, 1, 1, 7, 74, 10, 2, 2, 7, 45, 8, '1', '', 1, 1.0, 0.9),
    (103, 1, 10, 2, 1, 1, 4, 6, 70, 14, 2, 4, 6, 70, 14, '1', '', 1, 1.0, 1.0),
    (104, 1, 10, 3, 1, 1, 3, 5, 166, 20, 2, 6, 5, 84, 15, '1', '', 1, 1.1, 1.0),
    (105, 1, 10, 4, 1, 1, 5, 7, 48, 12, 2, 7, 3, 251, 25, '1', '', 1, 0.9, 1.1),
    (106, 1, 10, 5, 1, 1, 8, 3, 403, 35, 2, 8, 3, 403, 35, '1', '', 1, 1.3, 1.3),
    (107, 1, 10, 6, 1, 1, 6, 7, 95, 15, 2, 4, 6, 84, 14, '1', '', 1, 1.0, 1.0),
    (108, 1, 10, 7, 1, 1, 7, 5, 284, 25, 2, 3, 5, 196, 20, '1', '', 1, 1.1, 1.1),
    (109, 1, 10, 8, 1, 1, 5, 7, 56, 12, 2, 5, 7, 56, 12, '1', '', 1, 0.9, 0.9),
    (110, 1, 10, 9, 1, 1, 8, 2, 470, 35, 2, 6, 6, 106, 15, '1', '', 1, 1.3, 1.0),
    (111, 1, 10, 10, 1, 1, 4, 8, 97, 14, 2, 7, 3, 316, 25, '1', '', 1, 1.0, 1.1),
    (112, 1, 10, 11, 1, 1, 7, 5, 327, 25, 2, 8, 3, 503, 35, '1', '', 1, 1.1, 1.3),
    (113, 1, 10, 12, 1, 1, 5, 7, 65, 12, 2, 6, 7, 118, 15, '1', '', 1, 0.9, 1.0),
    (114, 1, 10, 12, 2, 1, 4, 7, 105, 14, 2, 4, 7, 105, 14, '1', '', 1, 1.0, 1.0),
    (115, 1, 10, 13, 1, 1, 8, 3, 537, 35, 2, 7, 5, 349, 25, '1', '', 1, 1.3, 1.1),
    (116, 1, 10, 14, 1, 1, 9, 1, 2214, 200, 2, 9, 1, 2214, 200, '1', '', 1, 1.5, 1.5),
    (117, 1, 10, 14, 2, 1, 7, 3, 360, 25, 2, 4, 6, 111, 14, '1', '', 1, 1.1, 1.0),
    -- level 11: hit points x0.80 (x0.95: three other strategies won; x1.35: none), then x1.15
    --   (x0.92 in all) and wave 1 x1.8 (row 118: wolves 49 -> 102, rats 22 -> 46) with init_money
    --   900 -> 950: the adaptive player kept every life; now it loses one, the median 1.600 and
    --   four other strategies win. x1.15 alone: the median 1.533, below level 10's; x1.25: no
    --   life lost; wave 1 x1.5 at 900 gold: one life lost but three other winners.
    (118, 1, 11, 1, 1, 1, 4, 6, 102, 14, 2, 2, 8, 46, 8, '1', '', 1, 1.0, 0.9),
    (119, 1, 11, 2, 1, 1, 6, 6, 67, 15, 2, 5, 6, 37, 12, '1', '', 1, 1.0, 0.9),
    (120, 1, 11, 3, 1, 1, 7, 2, 201, 25, 2, 3, 5, 140, 20, '1', '', 1, 1.1, 1.1),
    (121, 1, 11, 4, 1, 1, 8, 3, 324, 35, 0, 0, 0, 0, 0, '1', '', 1, 1.3, 1.0),
    (122, 1, 11, 5, 1, 1, 5, 8, 43, 12, 2, 4, 6, 67, 14, '1', '', 1, 0.9, 1.0),
    (123, 1, 11, 6, 1, 1, 7, 5, 228, 25, 2, 6, 6, 79, 15, '1', '', 1, 1.1, 1.0),
    (124, 1, 11, 7, 1, 1, 8, 3, 366, 35, 2, 8, 3, 366, 35, '1', '', 1, 1.3, 1.3),
    (125, 1, 11, 8, 1, 1, 4, 8, 76, 14, 2, 5, 6, 48, 12, '1', '', 1, 1.0, 0.9),
    (126, 1, 11, 9, 1, 1, 3, 6, 177, 20, 2, 7, 5, 256, 25, '1', '', 1, 1.1, 1.1),
    (127, 1, 11, 10, 1, 1, 6, 6, 92, 15, 2, 6, 6, 92, 15, '1', '', 1, 1.0, 1.0),
    (128, 1, 11, 11, 1, 1, 8, 3, 422, 35, 2, 5, 6, 53, 12, '1', '', 1, 1.3, 0.9),
    (129, 1, 11, 12, 1, 1, 7, 6, 283, 25, 2, 4, 8, 87, 14, '1', '', 1, 1.1, 1.0),
    (130, 1, 11, 13, 1, 1, 5, 8, 56, 12, 2, 6, 6, 101, 15, '1', '', 1, 0.9, 1.0),
    (131, 1, 11, 13, 2, 2, 8, 3, 451, 35, 0, 0, 0, 0, 0, '1', '', 1, 1.3, 1.0),
    (132, 1, 11, 14, 1, 1, 7, 6, 301, 25, 2, 7, 6, 301, 25, '1', '', 1, 1.1, 1.1),
    (133, 1, 11, 15, 1, 1, 9, 2, 1915, 200, 2, 8, 2, 478, 35, '1', '', 1, 1.5, 1.3),
    (134, 1, 11, 15, 2, 1, 4, 6, 95, 14, 2, 5, 6, 60, 12, '1', '', 1, 1.0, 0.9),
    -- level 12: hit points x1.04 (x0.85: the median 0.800, below level 11's; with the dragon's
    --   eat_life 8, x1.02 put the median at 0.900 and x1.04 left two other strategies winning;
    --   x1.10: the dragon cost the adaptive player 8 lives); then wave 1 x3.0 (row 135: slimes 60
    --   -> 180, rats 35 -> 105): the adaptive player kept every life; now it loses one (9 of 10
    --   left, still three stars) and adaptive-no-skills loses the level. All of it x1.20: no other
    --   strategy won.
    (135, 1, 12, 1, 1, 1, 1, 8, 180, 10, 2, 2, 8, 105, 8, '1', '', 1, 1.0, 0.9),
    (136, 1, 12, 2, 1, 1, 4, 7, 84, 14, 2, 4, 7, 84, 14, '1', '', 1, 1.0, 1.0),
    (137, 1, 12, 3, 1, 1, 5, 10, 55, 12, 2, 6, 10, 99, 15, '1', '', 1, 0.9, 1.0),
    (138, 1, 12, 4, 1, 1, 7, 4, 300, 25, 2, 3, 5, 207, 20, '1', '', 1, 1.1, 1.1),
    (139, 1, 12, 5, 1, 1, 8, 3, 480, 35, 2, 8, 3, 480, 35, '1', '', 1, 1.3, 1.3),
    (140, 1, 12, 6, 1, 1, 6, 8, 112, 15, 2, 5, 8, 62, 12, '1', '', 1, 1.0, 0.9),
    (141, 1, 12, 7, 1, 1, 4, 9, 104, 14, 2, 7, 4, 339, 25, '1', '', 1, 1.0, 1.1),
    (142, 1, 12, 8, 1, 1, 3, 6, 243, 20, 2, 8, 3, 541, 35, '1', '', 1, 1.1, 1.3),
    (143, 1, 12, 9, 1, 1, 5, 9, 70, 12, 2, 5, 8, 70, 12, '1', '', 1, 0.9, 0.9),
    (144, 1, 12, 10, 1, 1, 7, 5, 378, 25, 2, 6, 7, 130, 15, '1', '', 1, 1.1, 1.0),
    (145, 1, 12, 11, 1, 1, 8, 3, 601, 35, 2, 4, 8, 121, 14, '1', '', 1, 1.3, 1.0),
    (146, 1, 12, 12, 1, 1, 6, 8, 139, 15, 2, 7, 5, 404, 25, '1', '', 1, 1.0, 1.1),
    (147, 1, 12, 12, 2, 1, 5, 8, 78, 12, 2, 5, 8, 78, 12, '1', '', 1, 0.9, 0.9),
    (148, 1, 12, 13, 1, 1, 8, 4, 641, 35, 2, 8, 4, 641, 35, '1', '', 1, 1.3, 1.3),
    (149, 1, 12, 14, 1, 1, 7, 6, 430, 25, 2, 4, 9, 132, 14, '1', '', 1, 1.1, 1.0),
    (150, 1, 12, 15, 1, 1, 9, 1, 2723, 200, 2, 9, 1, 2723, 200, '1', '', 1, 1.5, 1.5),
    (151, 1, 12, 15, 2, 1, 8, 3, 680, 35, 2, 7, 4, 443, 25, '1', '', 1, 1.3, 1.1),
    (152, 1, 12, 16, 1, 1, 10, 1, 4730, 400, 2, 7, 4, 456, 25, '1', '', 1, 1.6, 1.1),
    (153, 1, 12, 16, 2, 2, 9, 1, 2803, 200, 0, 0, 0, 0, 0, '1', '', 1, 1.5, 1.0);

COMMIT;
