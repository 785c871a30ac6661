-- file: drive_c/WINDOWS/Desktop/Railway/PNR.mdb
-- file: drive_c/WINDOWS/Desktop/ticket/PNR.mdb
-- Database PNR.mdb: one row per reservation. PNR_NO is a long integer; the
-- two texts hold up to 50 characters.
-- Write-ahead journal: readers never block a writer, and it stays set in the file.
pragma journal_mode = wal;
create table PNR (
  "PNR_NO" integer not null
    check (typeof("PNR_NO") = 'integer' and "PNR_NO" between -2147483648 and 2147483647),
  "PASSENGER_NAME" text check (length("PASSENGER_NAME") <= 50),
  "TICKET_STATUS" text check (length("TICKET_STATUS") <= 50)
);
insert into PNR values (4521876, 'Ramesh Kumar', 'Confirmed');
insert into PNR values (4521877, 'Sunita Sharma', 'RAC 14');
insert into PNR values (4521880, 'Abdul Rahman', 'Waiting List 7');
insert into PNR values (4521893, 'Meena Iyer', 'Confirmed');
insert into PNR values (4521901, 'Joseph Thomas', 'Cancelled');
