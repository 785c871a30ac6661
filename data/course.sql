-- file: drive_c/WINDOWS/Desktop/Study Portal/course.mdb
-- Database course.mdb: one course application per row, columns in this order
-- (the application form writes them and the course browser reads them by
-- position). Age is a number; Email may be Null. Password and
-- ConfirmPassword hold one-way hashes of what was typed.
-- Write-ahead journal: readers never block a writer, and it stays set in the file.
pragma journal_mode = wal;
create table course (
  FirstName text not null check (length(FirstName) <= 50),
  LastName text not null check (length(LastName) <= 50),
  Age double not null,
  Address text not null check (length(Address) <= 255),
  Pin text not null check (length(Pin) <= 20),
  Qualification text not null check (length(Qualification) <= 50),
  Experience text not null check (length(Experience) <= 255),
  Password text not null check (length(Password) <= 255),
  ConfirmPassword text not null check (length(ConfirmPassword) <= 255),
  Email text check (length(Email) <= 255)
);
insert into course values ('ANITA', 'DESAI', 24, '12 Lake View Road, Pune', '411001', 'BSC', '2 years',
  '$argon2id$v=19$m=65536,t=2,p=1$yfZ1Qlm4N6zKTwKiJBw7ng$RTB7gOaDhCDIWyQyL0l0o+H5m/Sm5oaKoZ7FoDA6Rh4',
  '$argon2id$v=19$m=65536,t=2,p=1$Yqsog3uLgWC1Rsg7vmNpnA$Pv+1a34FO6ifVmMrEWDX5LNVSGdteSeRKSEYxE/MRB4',
  'anita.desai@example.org');
insert into course values ('RAHUL', 'MENON', 31, '4/7 Temple Street, Kochi', '682011', 'MCOM', '6 years',
  '$argon2id$v=19$m=65536,t=2,p=1$pKWWHYXky/r9w98faE8zrg$014vx3F89x3LdCHV3P7o55u/pw6eFPvlMvfyCegbh00',
  '$argon2id$v=19$m=65536,t=2,p=1$mJY9Qe4p8xTpLonqC4cMNQ$+oW4TpywdDqaBtfit+qy/i83REKlw5Jjmrup3rM6UxM',
  'rahul.menon@example.org');
insert into course values ('FATIMA', 'SHEIKH', 22.5, '88 Station Road, Lucknow', '226001', 'HS', 'None',
  '$argon2id$v=19$m=65536,t=2,p=1$FtntMaXPzpr9eJQx8TJswg$oi2fJhUmQDwS90kC0CQ1EWQsxNjm389S0B9DantIz3Q',
  '$argon2id$v=19$m=65536,t=2,p=1$6uEyODBTZfMCsGVWfb7ucw$NAZd4U+3ltDrVv4mhwlmJf0u5RfM/wvYPhEu5T7YWi0',
  null);
insert into course values ('GURPREET', 'SINGH', 27, '19 Mall Road, Amritsar', '143001', 'MSC', '3 years',
  '$argon2id$v=19$m=65536,t=2,p=1$ZUsSWuATJWNTc0caUBWcBQ$unCDfiWOOW22cl5X8dKDoLHQiJwzIVBOgwzLdGifo28',
  '$argon2id$v=19$m=65536,t=2,p=1$Wt2MytdKTKyJrn0WFmJdag$ukH+rQSgeMtcy5bybzn00WvKNg1sUYiLzaQ2eglxImw',
  'gurpreet.singh@example.org');
