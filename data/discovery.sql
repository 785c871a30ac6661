-- file: discovery.db
-- Database discovery.db: the discoveries shown by the discovery-record control,
-- reached through the ODBC data source "discovery". Widths keep a name to one
-- box and a discovery to one line of text; declared widths also let the ODBC
-- driver size its buffers.
-- Write-ahead journal: readers never block a writer, and it stays set in the file.
pragma journal_mode = wal;
create table Discovery (
  "Name" varchar(50) check (length("Name") <= 50),
  "Discovery" varchar(255) check (length("Discovery") <= 255)
);
insert into Discovery values ('Alexander Fleming', 'Penicillin');
insert into Discovery values ('Marie Curie', 'Polonium and radium');
insert into Discovery values ('Isaac Newton', 'The law of universal gravitation');
insert into Discovery values ('Dmitri Mendeleev', 'The periodic table of the elements');
insert into Discovery values ('Edward Jenner', 'Vaccination against smallpox');
insert into Discovery values ('C. V. Raman', 'The scattering of light by molecules');
insert into Discovery values ('Johannes Kepler', 'The laws of planetary motion');
