-- file: loan.mdb
-- Database loan.mdb: one row per housing-loan case, 19 columns in this order.
-- Text widths are those of the desk's forms; number columns hold doubles.
-- Write-ahead journal: readers never block a writer, and it stays set in the file.
pragma journal_mode = wal;
create table loan (
  "Name" text check (length("Name") <= 50),
  "Address" text check (length("Address") <= 255),
  "Contact_No" text check (length("Contact_No") <= 50),
  "Age" real,
  "Emp/Bus_details" text check (length("Emp/Bus_details") <= 255),
  "Net_sal" real,
  "Property_Cost" real,
  "Loan_req" real,
  "Property_add" text check (length("Property_add") <= 255),
  "Bank_det" text check (length("Bank_det") <= 255),
  "Ref_details" text check (length("Ref_details") <= 255),
  "Guarantor_inc" text check (length("Guarantor_inc") <= 255),
  "Guarantor_det" text check (length("Guarantor_det") <= 255),
  "Max_elig" real,
  "Repay_term" real,
  "EMI_factor" real,
  "Loan_sanc" real,
  "Monthly_EMI" real,
  "Loan_no" real
);
insert into loan values ('Ravi Kumar', '12 MG Road, Pune', '9822012345', 42,
  'Infotech Park, Hinjewadi    Senior Engineer    ', 65000, 3500000, 2500000,
  'Flat 4B, Green Meadows, Baner   Developed By:-   Sunrise Builders  Contact No.:-  020-2567890',
  'Bank  State Bank  Branch:-   Aundh  SB/CA - A/C No.:-   30012345678   Balance:-   150000',
  'Name:-  Anil Joshi  Address:-  5 FC Road, Pune  Contact No.:-  9890011122',
  'Name:-  Meera Kumar  Address:-   12 MG Road, Pune  Contact No.:-  9822054321',
  'Employer''s Address:-  City Hospital, Pune  Designation:-  Nurse  Net Salary  28000',
  2800000, 15, 11, 2500000, 27500, 1001);
insert into loan values ('Sunita Rao', '7 Lake View, Nashik', '9011122233', 35,
  '    Proprietor    Garment trading', 48000, 2000000, 1500000,
  'Plot 18, Gangapur Road   Developed By:-   Own construction  Contact No.:-  ',
  'Bank  Union Bank  Branch:-   College Road  SB/CA - A/C No.:-   5566778899   Balance:-   82000',
  'Name:-  Prakash Shah  Address:-  2 Sharanpur Road  Contact No.:-  9422233344',
  'Name:-  Vinod Rao  Address:-   7 Lake View, Nashik  Contact No.:-  9011199988',
  'Employer''s Address:-  Municipal School  Designation:-  Teacher  Net Salary  32000',
  1600000, 10, 13, 1500000, 19500, 1002);
insert into loan values ('Imran Sheikh', '44 Station Road, Thane', '9967012300', 29,
  'Harbour Logistics, Vashi    Accountant    ', 40000, 1000000, 800000,
  'Flat 201, Sai Residency   Developed By:-   Om Developers  Contact No.:-  022-2543210',
  'Bank  Canara Bank  Branch:-   Thane West  SB/CA - A/C No.:-   1200340056   Balance:-   45000',
  'Name:-  Farah Khan  Address:-  9 Gokhale Road  Contact No.:-  9820098200',
  'Name:-  Salim Sheikh  Address:-   44 Station Road, Thane  Contact No.:-  9967099900',
  'Employer''s Address:-  Thane Textiles  Designation:-  Supervisor  Net Salary  21000',
  800000, 5, 18.25, 800000, 14600, 1003);
