/* resource_ids.h: numbers of the program's resources, shared by the .rc files and the code. */
#ifndef DAROVAD_RESOURCE_IDS_H
#define DAROVAD_RESOURCE_IDS_H

/* String table: the branding texts. */
#define IDS_PRODUCT_FAMILY 1
#define IDS_WEB_TITLE 2
#define IDS_WEB_URL 3
#define IDS_MAIL_TITLE 4
#define IDS_MAIL_CONTACT 5
#define IDS_BASE_URL 6
#define IDS_DEFAULT_FOLDER 7
#define IDS_START_MENU_GROUP 8
#define IDS_USER_REGISTRY_ROOT 9
#define IDS_MACHINE_REGISTRY_ROOT 10

/* Icon group of the window. */
#define IDI_MAIN 1

/* Bitmaps. */
#define IDB_LOGO 101
#define IDB_HMBUTTON_UP 102
#define IDB_HMBUTTON_DOWN 103
#define IDB_PROGRESS_BACK 104
#define IDB_PROGRESS_FILL 105

/* The publisher keys the exe carries: resources of this type, numbered from 1,
   each a public key text; the build writes them when given keys. */
#define PUBLISHER_KEY_TYPE "PUBLISHERKEY"

/* The mark of a DARovad stub: the publisher's tool brands only an exe that
   carries it (resource 1 of this type, the text below). */
#define STUB_MARKER_TYPE "DAROVADSTUB"
#define IDR_STUB_MARKER 1
#define STUB_MARKER_TEXT "DARovad stub 1"

#endif
