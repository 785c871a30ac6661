-- file: writer_det.mdb
-- Database writer_det.mdb: one row per title, 10 columns in this order.
-- The date of publication is stored as text yyyy-mm-dd; copies and price are
-- 16-bit whole numbers as the new-title form writes them; a sale or stock change
-- with a fractional quantity is stored as the engine keeps it (a real value).
-- Constraint names begin with their column's name, so a refusal can be traced
-- to the box that filled it.
-- Write-ahead journal: readers never block a writer, and it stays set in the file.
pragma journal_mode = wal;
create table publisher (
  "code" text constraint code_size check (length("code") <= 50),
  "Author_name" text constraint Author_name_size check (length("Author_name") <= 50),
  "address" text constraint address_size check (length("address") <= 255),
  "book_name" text constraint book_name_size check (length("book_name") <= 50),
  "pub_date" date constraint pub_date_form check ("pub_date" is null or date("pub_date", '+0 days') is "pub_date"),
  "qty_printed" integer constraint qty_printed_range check ("qty_printed" between -32768 and 32767),
  "price" integer constraint price_range check ("price" between -32768 and 32767),
  "qty_sold" integer constraint qty_sold_range check ("qty_sold" between -32768 and 32767),
  "qty_in_stock" integer constraint qty_in_stock_range check ("qty_in_stock" between -32768 and 32767),
  "sale_value" real
);
insert into publisher values ('B101', 'Anand Deshmukh', '14 Tilak Road, Pune',
  'Rivers of the Deccan', '1998-07-15', 1000, 120, 640, 360, 76800);
insert into publisher values ('B102', 'Kavita Menon', '3 Marine Lines, Mumbai',
  'Monsoon Letters', '2001-03-02', 500, 95, 120, 380, 11400);
insert into publisher values ('B103', 'Rajesh Iyer', '22 Gandhi Nagar, Chennai',
  'A Primer of Accounts', '2003-11-20', 2000, 180, 1450, 550, 261000);
insert into publisher values ('C201', 'Farida Khan', '9 Civil Lines, Lucknow',
  'Tales from the Old City', '2005-01-10', 750, 150, 0, 750, 0);
insert into publisher values ('C202', 'Suresh Patil', '41 Station Road, Nagpur',
  'Basic Mechanics', '1999-08-30', 1200, 210, 1190, 10, 249900);
