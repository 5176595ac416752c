-- Tables of the shipped game database. Every column is NOT NULL and carries the value that a
-- downloaded record starts from, so a row written without a column never reads back as a zero
-- that changes a rule (a grade limit of 0, a monster no tower may attack, a hidden row).

CREATE TABLE db_version (
    name TEXT NOT NULL PRIMARY KEY,
    versionnum TEXT NOT NULL DEFAULT ''
);

CREATE TABLE t_tf_page (
    id INTEGER PRIMARY KEY,
    page_code TEXT NOT NULL DEFAULT '',
    page_name TEXT NOT NULL DEFAULT '',
    page_type INTEGER NOT NULL DEFAULT 0,
    page_image TEXT NOT NULL DEFAULT '',
    page_image2 TEXT NOT NULL DEFAULT '',
    page_url TEXT NOT NULL DEFAULT '',
    sort_by INTEGER NOT NULL DEFAULT 0,
    selected INTEGER NOT NULL DEFAULT 0,
    islock INTEGER NOT NULL DEFAULT 0,
    unlock_pageid INTEGER NOT NULL DEFAULT 0,
    unlock_tip TEXT NOT NULL DEFAULT '',
    unlock_tip_en TEXT NOT NULL DEFAULT '',
    unlock_tip_tw TEXT NOT NULL DEFAULT '',
    total_level INTEGER NOT NULL DEFAULT 0,
    version_num TEXT NOT NULL DEFAULT '1',
    config_params TEXT NOT NULL DEFAULT '',
    status INTEGER NOT NULL DEFAULT 1
);

CREATE TABLE t_tf_level (
    id INTEGER PRIMARY KEY,
    page_id INTEGER NOT NULL DEFAULT 0,
    page_code TEXT NOT NULL DEFAULT '',
    level_name TEXT NOT NULL DEFAULT '',
    level_num INTEGER NOT NULL DEFAULT 0,
    level_bgimage TEXT NOT NULL DEFAULT '',
    level_smallimage TEXT NOT NULL DEFAULT '',
    init_money INTEGER NOT NULL DEFAULT 0,
    total_life INTEGER NOT NULL DEFAULT 0,
    monster_totalbatch INTEGER NOT NULL DEFAULT 0,
    monster_path1 TEXT NOT NULL DEFAULT '',
    monster_path2 TEXT NOT NULL DEFAULT '',
    tower_path TEXT NOT NULL DEFAULT '',
    box_path TEXT NOT NULL DEFAULT '',
    ice_lock_timer INTEGER NOT NULL DEFAULT 0,
    bomb_hurt_hp INTEGER NOT NULL DEFAULT 0,
    bomb_hurt_range INTEGER NOT NULL DEFAULT 0,
    bigbomb_hurt_hp INTEGER NOT NULL DEFAULT 0,
    tower_grade_max INTEGER NOT NULL DEFAULT 5,
    version_num TEXT NOT NULL DEFAULT '1',
    config_params TEXT NOT NULL DEFAULT '',
    status INTEGER NOT NULL DEFAULT 1,
    open_tower_venom INTEGER NOT NULL DEFAULT 0,
    open_prompt INTEGER NOT NULL DEFAULT 0,
    prompt_type INTEGER NOT NULL DEFAULT 0,
    prompt_name TEXT NOT NULL DEFAULT ''
);

CREATE TABLE t_tf_tower (
    id INTEGER PRIMARY KEY,
    tower_type INTEGER NOT NULL DEFAULT 0,
    tower_type_name TEXT NOT NULL DEFAULT '',
    tower_code TEXT NOT NULL DEFAULT '',
    tower_name TEXT NOT NULL DEFAULT '',
    tower_grade INTEGER NOT NULL DEFAULT 1,
    tower_voice TEXT NOT NULL DEFAULT '',
    tower_image TEXT NOT NULL DEFAULT '',
    tower_image_num INTEGER NOT NULL DEFAULT 1,
    build_spend INTEGER NOT NULL DEFAULT 0,
    update_spend INTEGER NOT NULL DEFAULT 0,
    cancel_giveback INTEGER NOT NULL DEFAULT 0,
    fire_space_timer INTEGER NOT NULL DEFAULT 0,
    fire_range INTEGER NOT NULL DEFAULT 0,
    attack_value INTEGER NOT NULL DEFAULT 0,
    delay_speed_per INTEGER NOT NULL DEFAULT 0,
    delay_speed_timer INTEGER NOT NULL DEFAULT 0,
    bullet_image TEXT NOT NULL DEFAULT '',
    bullet_image_num INTEGER NOT NULL DEFAULT 1,
    bullet_hitimage TEXT NOT NULL DEFAULT '',
    bullet_hitimage_num INTEGER NOT NULL DEFAULT 1,
    bullet_speed INTEGER NOT NULL DEFAULT 0,
    bullet_isdouble INTEGER NOT NULL DEFAULT 0,
    version_num TEXT NOT NULL DEFAULT '1',
    config_params TEXT NOT NULL DEFAULT '',
    status INTEGER NOT NULL DEFAULT 1
);

CREATE TABLE t_tf_monster (
    id INTEGER PRIMARY KEY,
    monster_code TEXT NOT NULL DEFAULT '',
    monster_name TEXT NOT NULL DEFAULT '',
    monster_image TEXT NOT NULL DEFAULT '',
    monster_image_num INTEGER NOT NULL DEFAULT 1,
    monster_voice TEXT NOT NULL DEFAULT '',
    monster_speed INTEGER NOT NULL DEFAULT 0,
    monster_hp INTEGER NOT NULL DEFAULT 0,
    die_reward_money INTEGER NOT NULL DEFAULT 0,
    eat_life INTEGER NOT NULL DEFAULT 0,
    is_boss INTEGER NOT NULL DEFAULT 0,
    version_num TEXT NOT NULL DEFAULT '1',
    config_params TEXT NOT NULL DEFAULT '',
    status INTEGER NOT NULL DEFAULT 1,
    arrow_attack INTEGER NOT NULL DEFAULT 1,
    thunder_attack INTEGER NOT NULL DEFAULT 1,
    turret_attack INTEGER NOT NULL DEFAULT 1,
    venom_attack INTEGER NOT NULL DEFAULT 1,
    monster_offsety REAL NOT NULL DEFAULT 0.0,
    bullet_offsety REAL NOT NULL DEFAULT 0.0
);

-- `id` is the key that a downloaded wave row with the same id replaces.
CREATE TABLE t_tf_level_monster (
    id INTEGER PRIMARY KEY,
    page_id INTEGER NOT NULL DEFAULT 0,
    level_num INTEGER NOT NULL DEFAULT 0,
    batch_num INTEGER NOT NULL DEFAULT 0,
    seq_id INTEGER NOT NULL DEFAULT 0,
    monster_path INTEGER NOT NULL DEFAULT 0,
    monster_id INTEGER NOT NULL DEFAULT 0,
    monster_num INTEGER NOT NULL DEFAULT 0,
    monster_hp INTEGER NOT NULL DEFAULT 0,
    monster_diemoney INTEGER NOT NULL DEFAULT 0,
    monster2_path INTEGER NOT NULL DEFAULT 0,
    monster2_id INTEGER NOT NULL DEFAULT 0,
    monster2_num INTEGER NOT NULL DEFAULT 0,
    monster2_hp INTEGER NOT NULL DEFAULT 0,
    monster2_diemoney INTEGER NOT NULL DEFAULT 0,
    version_num TEXT NOT NULL DEFAULT '1',
    config_params TEXT NOT NULL DEFAULT '',
    status INTEGER NOT NULL DEFAULT 1,
    monster_scale REAL NOT NULL DEFAULT 1.0,
    monster2_scale REAL NOT NULL DEFAULT 1.0
);

CREATE TABLE t_tf_level_monster_temp (
    id INTEGER PRIMARY KEY,
    page_id INTEGER NOT NULL DEFAULT 0,
    level_num INTEGER NOT NULL DEFAULT 0,
    batch_num INTEGER NOT NULL DEFAULT 0,
    seq_id INTEGER NOT NULL DEFAULT 0,
    monster_path INTEGER NOT NULL DEFAULT 0,
    monster_id INTEGER NOT NULL DEFAULT 0,
    monster_num INTEGER NOT NULL DEFAULT 0,
    monster_hp INTEGER NOT NULL DEFAULT 0,
    monster_diemoney INTEGER NOT NULL DEFAULT 0,
    monster2_path INTEGER NOT NULL DEFAULT 0,
    monster2_id INTEGER NOT NULL DEFAULT 0,
    monster2_num INTEGER NOT NULL DEFAULT 0,
    monster2_hp INTEGER NOT NULL DEFAULT 0,
    monster2_diemoney INTEGER NOT NULL DEFAULT 0,
    version_num TEXT NOT NULL DEFAULT '1',
    config_params TEXT NOT NULL DEFAULT '',
    status INTEGER NOT NULL DEFAULT 1,
    monster_scale REAL NOT NULL DEFAULT 1.0,
    monster2_scale REAL NOT NULL DEFAULT 1.0
);

-- Inserted adverts do not name `status`, so the default decides whether they are shown.
CREATE TABLE adv (
    name TEXT NOT NULL DEFAULT '',
    link_url TEXT NOT NULL DEFAULT '',
    photo_url TEXT NOT NULL DEFAULT '',
    photo_height INTEGER NOT NULL DEFAULT 0,
    photo_width INTEGER NOT NULL DEFAULT 0,
    app_scheme TEXT NOT NULL DEFAULT '',
    sortby INTEGER NOT NULL DEFAULT 0,
    open_inner INTEGER NOT NULL DEFAULT 0,
    game_point INTEGER NOT NULL DEFAULT 0,
    gold_coin INTEGER NOT NULL DEFAULT 0,
    url_type TEXT NOT NULL DEFAULT '',
    appstoreid TEXT NOT NULL DEFAULT '',
    advid TEXT NOT NULL DEFAULT '',
    open_num TEXT NOT NULL DEFAULT '',
    game_more_point TEXT NOT NULL DEFAULT '',
    adv_type INTEGER NOT NULL DEFAULT 0,
    status INTEGER NOT NULL DEFAULT 1
);

-- Left empty here: the game seeds its default row when it finds the table empty.
CREATE TABLE app_items (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    name TEXT NOT NULL DEFAULT '',
    platform TEXT NOT NULL DEFAULT '',
    platform_name TEXT NOT NULL DEFAULT '',
    app_id TEXT NOT NULL DEFAULT '',
    app_secret TEXT NOT NULL DEFAULT '',
    dev_id TEXT NOT NULL DEFAULT '',
    screen_app_id TEXT NOT NULL DEFAULT '',
    screen_app_secret TEXT NOT NULL DEFAULT '',
    screen_game_point TEXT NOT NULL DEFAULT '',
    screen_game_subject TEXT NOT NULL DEFAULT '',
    open_inner INTEGER NOT NULL DEFAULT 0,
    app INTEGER NOT NULL DEFAULT 0,
    type INTEGER NOT NULL DEFAULT 0,
    version_number TEXT NOT NULL DEFAULT '',
    sortby INTEGER NOT NULL DEFAULT 0,
    screen_status INTEGER NOT NULL DEFAULT 0,
    status INTEGER NOT NULL DEFAULT 1
);
