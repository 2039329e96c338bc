/*
 * Holds the built-in English wording of the program as global pointers and lists them in one table
 * together with their names. registerTextTable walks that table and hands out, row by row, the
 * text a variable holds at that moment, its name as a key, and its address. Through the address a
 * caller can put another text in place, and code that reads the variable afterwards gets the new
 * one. To collect the English defaults, the call has to come before such a replacement. The
 * variables own no memory, so a replacement must stay alive as long as a variable points to it.
 */
#include "core/UiTexts.h"

#include "core/kemArray.h"

#include <iterator>

namespace kem::texts
{
// Built-in English defaults, in table order.
const char16_t* sAppTitle = u"Quillfold";
// A variable of its own although its default equals that of sAppTitle. Writing a new text into one
// leaves the other as it was, so a changed title has to go into both.
const char16_t* sAppTitleShort = u"Quillfold";
// The version is written out in three texts: here, in sAppRegKeyVersionReal and in the first line
// of sMenuHelpAboutText. None is derived from another, so a new version number means three edits.
const char16_t* sAppTitleWithVersion = u"Quillfold 3.7.1";
// This is a table row like the captions, although it is no wording to translate. A replacement
// written through the table would change the version that readers of this variable get.
const char16_t* sAppRegKeyVersionReal = u"3.7.1";
// The doubled backslashes are escapes; the string itself has one between levels. The path starts
// below a root key and does not name one, so the code that opens it has to supply the root.
const char16_t* sAppRegistryPath = u"Software\\Veltrane\\Quillfold";
const char16_t* sUntitledDocument = u"Unsaved Website";
const char16_t* sUntitledPage = u"UntitledPage";
const char16_t* sUntitledFolder = u"Folder";
const char16_t* sUntitledStylePage = u"PageTemplate";
const char16_t* sUntitledMindMap = u"New Topic";
// The addresses are stored whole, although the next two begin with this one. A move to another
// host has to be made in the three of them and in the about text, which spells the address out
// again.
const char16_t* sAppProductWebsiteURL = u"https://www.veltrane.com/quillfold";
const char16_t* sAppProductSupportWebsiteURL = u"https://www.veltrane.com/quillfold/support";
const char16_t* sAppProductAppStoreReviewWebsiteURL = u"https://www.veltrane.com/quillfold/review";
const char16_t* sOK = u"OK";
const char16_t* sCancel = u"Cancel";
const char16_t* sYes = u"Yes";
const char16_t* sNo = u"No";
const char16_t* sPaneMainView = u"Main View";
const char16_t* sMainToolbarName = u"Main Toolbar";
const char16_t* sPaneElementBrowser = u"Element Browser";
// The ampersand marks the letter after it as the access key, here F. A translation may move it to
// another letter, but two entries of the same menu should not end up with the same one.
const char16_t* sMenuFile = u"&File";
// The tab divides the entry: the caption stands before it and the shortcut after it. A translation
// changes the first part and has to keep the tab, or the shortcut runs into the caption.
const char16_t* sMenuFileNew = u"New\tCtrl+N";
// The dots belong to the caption and so come before the tab. By the usual menu convention they
// announce that the command asks for something more, here a file, before it acts.
const char16_t* sMenuFileOpen = u"Open...\tCtrl+O";
// No tab and no shortcut part here, so the whole string is caption. Code that splits entries at
// the tab has to cope with finding none.
const char16_t* sMenuFileOpenRecent = u"Open Recent File";
const char16_t* sMenuFileSave = u"Save\tCtrl+S";
const char16_t* sMenuFileSaveAs = u"Save As...";
const char16_t* sMenuFileSaveAsTemplate = u"Save As Template...";
const char16_t* sMenuFileImport = u"Import";
const char16_t* sMenuFileExport = u"Export";
const char16_t* sMenuFileQuit = u"Quit";
const char16_t* sMenuEditDelete = u"Delete\tDel";
const char16_t* sMenuEditClone = u"Clone\tCtrl+C";
const char16_t* sMenuEditUndo = u"Undo\tCtrl+Z";
const char16_t* sMenuEditRedo = u"Redo\tCtrl+Y";
const char16_t* sMenuEditCut = u"Cut\tCtrl+X";
const char16_t* sMenuEditCopy = u"Copy\tCtrl+C";
const char16_t* sMenuEditPaste = u"Paste\tCtrl+V";
// The name speaks of a website and the text of a project. The text is what the user sees, so a
// translation should follow the text.
const char16_t* sMenuEditAddToWebsite = u"Add to project";
const char16_t* sMenuEditOpenPage = u"Open Page";
const char16_t* sMenuEditAddPage = u"Add Page";
const char16_t* sMenuEditAddStylePage = u"Add Page Template";
const char16_t* sMenuEditAddFolder = u"Add Folder";
const char16_t* sMenuEditHTMLCode = u"HTML Code...";
const char16_t* sMenuEditCodeElement = u"Edit Code...";
const char16_t* sMenuView = u"&View";
// This entry says Document Explorer, while the window's own title, sDocGraphExplorer, says
// Documents. The two are independent variables, so renaming the window for the user means changing
// both.
const char16_t* sMenuViewDocExplorer = u"Show Document Explorer";
const char16_t* sMenuViewProperties = u"Show Properties";
const char16_t* sMenuViewToolset = u"Show Toolset";
const char16_t* sMenuViewShowOutlines = u"Show Object Outlines";
// The pane's name is repeated here with the word Show in front of it. It is not built from
// sPaneElementBrowser, so the two wordings have to be kept in step by hand.
const char16_t* sMenuViewElementBrowser = u"Show Element Browser";
const char16_t* sMenuViewHTMLCodeOfPage = u"HTML Code of Page...";
const char16_t* sMenuViewMove = u"Move";
const char16_t* sMenuViewMoveToFront = u"Move to Front";
// Differs from sMenuViewMoveBack by one short word, yet the two are different commands: to the
// very back, and back by a step. A translation has to keep the difference visible, as it does for
// the pair with front and forward.
const char16_t* sMenuViewMoveToBack = u"Move to Back";
const char16_t* sMenuViewMoveForward = u"Move Forward";
const char16_t* sMenuViewMoveBack = u"Move Back";
const char16_t* sMenuInsertSpecialSymbol = u"Insert Text Symbol";
const char16_t* sMenuInsertSpecialSymbolEuro = u"Euro";
const char16_t* sMenuInsertSpecialSymbolYen = u"Yen";
const char16_t* sMenuInsertSpecialSymbolCopy = u"Copyright";
const char16_t* sMenuInsertSpecialSymbolTrade = u"Trademark";
const char16_t* sMenuInsertSpecialSymbolReg = u"Registered";
const char16_t* sMenuInsertSpecialSymbolBullet = u"Bullet";
// The three SubMenu texts caption groups of insertable elements rather than single commands, which
// is why they read as plain nouns.
const char16_t* sMenuInsertSubMenuCode = u"Code";
const char16_t* sMenuInsertSubMenuForms = u"Form Elements";
const char16_t* sMenuInsertSubMenuHTML5 = u"HTML 5";
const char16_t* sMenuHelp = u"&Help";
// Two conventions meet in one string: the ampersand makes A the access key, and the dots announce
// a window.
const char16_t* sMenuHelpAbout = u"&About...";
const char16_t* sMenuHelpContent = u"Open documentation...";
const char16_t* sMenuHelpWebsite = u"Quillfold website...";
// Adjacent literals are joined into one string, and the line breaks the user sees come from the
// two \n escapes, not from the layout of the source. The version and the web address are written
// out here again, so they have to be updated along with the variables that hold them.
const char16_t* sMenuHelpAboutText = u"Quillfold 3.7.1.\n"
                                     u"Updates are available at www.veltrane.com/quillfold\n"
                                     u"The simplest way to create professional looking websites.";
const char16_t* sMenuHelpSupport = u"Online support";
// Wider versions of sYes and sNo for questions that can come up repeatedly. Being separate texts,
// they do not follow when sYes or sNo is replaced.
const char16_t* sButtonYesToAll = u"Yes to All";
const char16_t* sButtonNoToAll = u"No to All";
// Unlike File, View and Help, the defaults for Insert and Edit carry no ampersand and so name no
// access key. A replacement text can add one without a change in the code here.
const char16_t* sMenuInsert = u"Insert";
const char16_t* sMenuEdit = u"Edit";
// The second sentence is the same in the three warnings that start here, but each is stored whole.
// A change to that sentence has to be made three times; in return a translation can phrase each
// question freely.
const char16_t* sAreYouSureChangesLost =
    u"Are you sure you want to close this program now? All changes to the current file will be lost.";
const char16_t* sAreYouSureNewFileChangesLost =
    u"Are you sure you want to create a new file now? All changes to the current file will be lost.";
const char16_t* sAreYouSureOpenFileChangesLost =
    u"Are you sure you want to open this file? All changes to the current file will be lost.";
const char16_t* sDocumentFileSaveDialogCaption = u"Please specify a file name to save the document at";
const char16_t* sDocumentFileLoadDialogCaption = u"Please choose a file to load";
// The neutral form of the caption above: it asks for a file without saying that the file will be
// loaded.
const char16_t* sDocumentFileSelectDialogCaption = u"Please choose a file";
// A filter list whose parts alternate between a description and its pattern, divided by bars.
// Split at the bars this one gives six parts, so three choices: document, template and all files.
// A translation may reword the descriptions, but one bar too many or too few turns descriptions
// into patterns from there on.
const char16_t* sDocumentFileSaveDialogExtensions = u"Quillfold Document (*.qfdd)|*.qfdd|"
                                                    u"Quillfold Template (*.qfdt)|*.qfdt|"
                                                    u"All files (*.*)|*.*";
// Two choices instead of three: the document type is left out, so a name chosen through the first
// filter is a template's.
const char16_t* sDocumentFileTemplateSaveDialogExtensions = u"Quillfold Template (*.qfdt)|*.qfdt|All files (*.*)|*.*";
const char16_t* sImageFileLoadDialogCaption = u"Please choose an image to load";
// Eight choices, the first of which combines seven extensions. Another image format therefore
// needs edits in three spots: the bracketed list in the first description, the first pattern, and
// a choice of its own. The bracketed extensions are just for reading; it is the pattern after the
// bar that selects files.
const char16_t* sImageFileLoadDialogExtensions =
    u"All image files (*.jpg;*.jpeg;*.png;*.gif;*.bmp;*.webp;*.svg)|*.jpg;*.jpeg;*.png;*.gif;*.bmp;*.webp;*.svg|"
    u"JPEG images (*.jpg;*.jpeg)|*.jpg;*.jpeg;|"
    u"GIF images (*.gif)|*.gif;|"
    u"PNG images (*.png)|*.png;|"
    u"Bitmap images (*.bmp)|*.bmp;|"
    u"WebP images (*.webp)|*.webp;|"
    u"SVG images (*.svg)|*.svg;|"
    u"All files (*.*)|*.*";
const char16_t* sImageFileLoadErrorText = u"Could not load the image";
const char16_t* sSWFFileLoadDialogExtensions = u"Flash files (*.swf)|*.swf;|All files (*.*)|*.*";
// The combined choice comes first, followed by one for each of its two extensions and then all
// files. An extension added to the first pattern should get its own choice too, to keep the list
// consistent.
const char16_t* sJavaFileLoadDialogExtensions = u"All Java files (*.jar;*.class)|*.jar;*.class|"
                                                u"Java applications (*.jar)|*.jar;|"
                                                u"Java compiled classes (*.class)|*.class;|"
                                                u"All files (*.*)|*.*";
const char16_t* sMovFileLoadDialogExtensions = u"All Quicktime files (*.mov)|*.mov|All files (*.*)|*.*";
// Five extensions share one choice. The extension .ogg also stands in the video filter below, so
// such a file is offered by either list and its extension alone does not tell sound from video.
const char16_t* sHTML5AudioFileLoadDialogExtensions =
    u"All Sound files (*.mp3;*.ogg;*.wav;*.mid;*.m4a)|*.mp3;*.ogg;*.wav;*.mid;*.m4a|"
    u"All files (*.*)|*.*";
// The blanks in the alignment of the second source line are outside the quotes, so they do not get
// into the filter.
const char16_t* sHTML5VideoFileLoadDialogExtensions = u"All Video files (*.mp4;*.ogg;*.webm)|*.mp4;*.ogg;*.webm|"
                                                      u"All files (*.*)|*.*";
const char16_t* sPublishMayOverWriteAskCaption = u"Overwrite file?";
// The first of two halves around a file name: the colon leads up to the name, and the question in
// Part2 follows it. The halves must still read well with a name between them after translation.
const char16_t* sPublishMayOverWriteAskTextPart1 = u"The following file already exists:";
const char16_t* sPublishMayOverWriteAskTextPart2 = u"Should it be overwritten?";
const char16_t* sUpdateWindowRemindMeLater = u"Remind me later again";
const char16_t* sUpdateWindowGotoVeltraneWebsite = u"Goto Veltrane Website";
const char16_t* sUpdateWindowClose = u"Close";
const char16_t* sUpdateWindowCaption = u"Updates";
// This and the next two are window titles. The View menu has its own texts for the same windows,
// so a new title does not reach the menu.
const char16_t* sDocGraphExplorer = u"Documents";
const char16_t* sPropertiesWindow = u"Properties";
const char16_t* sToolsetWindow = u"Toolset";
const char16_t* sErrorWhileSavingDocument = u"Could not write file";
const char16_t* sNewWebsiteDialogCaption = u"New Website";
const char16_t* sNewWebsiteDialogTextForNewDocument = u"Please select a template for the new web site.";
// Ends with an opening quote that one of the Part2 texts closes, with the file's name in between.
// With the name home and Reason4 the message reads: Error loading document 'home', the file could
// not be opened.
const char16_t* sSceneFileLoadFailedPart1 = u"Error loading document '";
// The ending for a failure without a stated cause: it closes the quote and the sentence. The other
// endings close the quote too and go on with a comma and the cause, so a translation has to begin
// each of them with the closing quote.
const char16_t* sSceneFileLoadFailedPart2Reason0 = u"'.";
const char16_t* sSceneFileLoadFailedPart2Reason1 = u"', the document contained no scenes.";
const char16_t* sSceneFileLoadFailedPart2Reason2 = u"', the document was saved with a newer version of this program.";
const char16_t* sSceneFileLoadFailedPart2Reason3 = u"', the document is corrupted or is no Quillfold file.";
const char16_t* sSceneFileLoadFailedPart2Reason4 = u"', the file could not be opened.";
// The name speaks of a mesh, but the wording is general and fits a failed load of whatever kind.
const char16_t* sMeshFileLoadFailedCaption = u"Loading Failed";
const char16_t* sNewWebSiteEmptyPage = u"Empty Page";
const char16_t* sToolNameSelection = u"Select";
const char16_t* sToolNameTextArea = u"Text";
// Named after a bordered area but shown as Layout Container. The plain word Container belongs to
// sToolNameRLayoutContainer, so the two must stay distinguishable in a translation.
const char16_t* sToolNameBorderedArea = u"Layout Container";
// Shown simply as Shape, with the gradient and transparent variants right after it. The name's
// Web20 does not reach the user here, in contrast to sWebBackgroundGradientModeWeb20.
const char16_t* sToolNameShapeWeb20 = u"Shape";
const char16_t* sToolNameShapeGradient = u"Gradient Shape";
const char16_t* sToolNameShapeTransparent = u"Transparent Shape";
const char16_t* sToolNameImage = u"Image";
const char16_t* sToolNameNamedAnchor = u"Named Anchor";
const char16_t* sToolNameTable = u"Table";
const char16_t* sToolNameMenu = u"Navigation Menu";
const char16_t* sToolNameFlash = u"Flash";
const char16_t* sToolNameJavaApplet = u"Java Applet";
const char16_t* sToolNameForm = u"Web Form";
// Shown as Web Form Button, which separates it from sToolNameGradientButton, shown as Styled
// Button. A translation that shortens both to Button would make them look alike.
const char16_t* sToolNameButton = u"Web Form Button";
const char16_t* sToolNameCheckBox = u"Check Box";
const char16_t* sToolNameRadioButton = u"Radio Button";
const char16_t* sToolNameComboBox = u"Combo Box";
const char16_t* sToolNameTextEditField = u"Text Edit Field";
const char16_t* sToolNameHiddenFormField = u"Hidden Form Field";
const char16_t* sToolNameJavaScript = u"JavaScript Code";
const char16_t* sToolNameIFrame = u"IFrame";
const char16_t* sToolNameHTML = u"HTML Code";
const char16_t* sToolNamePHP = u"PHP Code";
const char16_t* sToolNameSlideShow = u"Image Slideshow";
const char16_t* sToolContentPlaceholder = u"Content Placeholder";
// A full instruction and not a tool's name, despite the prefix it shares with the names around it.
// It is longer than they are, so it needs a place with room for a sentence.
const char16_t* sToolNameSlideShowHelpText = u"Select images in the property window to create an animated slide show";
const char16_t* sToolQuickTimeVideo = u"Quicktime Video";
const char16_t* sToolYoutubeVideo = u"Youtube Video";
const char16_t* sToolHTML5Audio = u"HTML5 Audio";
const char16_t* sToolMore = u"More";
const char16_t* sToolBack = u"Back";
// None reads Invisible here, while the None of the border modes further down reads None. The
// shared ending of the names does not mean shared wording.
const char16_t* sWebBackgroundModeNone = u"Invisible";
const char16_t* sWebBackgroundModeColor = u"Color";
const char16_t* sWebBackgroundModeBitmap = u"Image";
const char16_t* sWebBackgroundModeGradient = u"Gradient";
// The same words as sToolNameGradientButton, under an unrelated name. One is a kind of background
// and the other a tool, and replacing one text leaves the other alone.
const char16_t* sWebBackgroundModeModernButton = u"Styled Button";
const char16_t* sWebBackgroundVAlignmentModeTop = u"Top";
// The vertical and the horizontal Center are two variables with equal English text, so a language
// that uses different words for the two directions can have them.
const char16_t* sWebBackgroundVAlignmentModeCenter = u"Center";
const char16_t* sWebBackgroundVAlignmentModeBottom = u"Bottom";
const char16_t* sWebBackgroundHAlignmentModeLeft = u"Left";
const char16_t* sWebBackgroundHAlignmentModeCenter = u"Center";
const char16_t* sWebBackgroundHAlignmentModeRight = u"Right";
// Four of the repeat choices stand together here. The fifth, sWebBackgroundRepeatModeRepeatCover,
// comes much later in the table, so the choices cannot be collected as one run of row numbers.
const char16_t* sWebBackgroundRepeatModeRepeat = u"Repeat in both directions";
const char16_t* sWebBackgroundRepeatModeRepeatX = u"Repeat horizontally";
const char16_t* sWebBackgroundRepeatModeRepeatY = u"Repeat vertically";
const char16_t* sWebBackgroundRepeatModeRepeatNone = u"No repeat";
const char16_t* sWebBackgroundGradientModeVertical = u"Vertical";
const char16_t* sWebBackgroundGradientModeHorizontal = u"Horizontal";
const char16_t* sWebBackgroundGradientModeWeb20 = u"Web20";
const char16_t* sWebBorderModeNone = u"None";
const char16_t* sWebBorderModeSolid = u"Solid";
const char16_t* sWebBorderModeDotted = u"Dotted";
const char16_t* sWebBorderModeDashed = u"Dashed";
// Not a line style like the entries before it but a switch to separate settings for the sides.
// Code that maps these texts to line styles has to treat this one apart.
const char16_t* sWebBorderMode4Sides = u"Define for all 4 sides";
const char16_t* sShapeCornerModeAngular = u"Angular";
const char16_t* sShapeCornerModeRound = u"Round";
// Plays the same part for corners as sWebBorderMode4Sides does for borders: it stands for separate
// values and not for a further corner shape.
const char16_t* sShapeCornerModeRoundDefine4Corners = u"Round, define for all 4 corners";
const char16_t* sPositionTypeFree = u"Free Position";
// One variable behind two table rows. Both rows hand out the same address, so if a caller writes
// two different texts through them, the later write is the one that stays. It is defined once
// because a second definition of the same name would not compile.
const char16_t* sPositionTypeNormal = u"Normal";
const char16_t* sPositionTypeCenterH = u"Center in parent (horizontally)";
const char16_t* sPositionTypeCenterV = u"Center in parent (vertically)";
// Combines the two centring choices above. It is a text of its own and not put together from them,
// so the wording of the three has to be matched by hand.
const char16_t* sPositionTypeCenterAll = u"Center in parent (horizontally & vertically)";
const char16_t* sPositionTypeFillAll = u"Fill whole parent";
const char16_t* sPositionTypeFillLeft = u"Fill left";
const char16_t* sPositionTypeFillRight = u"Fill right";
const char16_t* sPositionTypeFillTop = u"Fill top";
const char16_t* sPositionTypeFillBottom = u"Fill bottom";
// The four corner texts go clockwise from the upper left. The letter L changes its meaning along
// the way: in LU it is left and in LR it is lower, so read the text and not the letters when
// choosing one.
const char16_t* sPositionTypeRelativeLU = u"Relative to parents upper left corner";
const char16_t* sPositionTypeRelativeRU = u"Relative to parents upper right corner";
const char16_t* sPositionTypeRelativeLR = u"Relative to parents lower right corner";
const char16_t* sPositionTypeRelativeLL = u"Relative to parents lower left corner";
const char16_t* sMenuPublish = u"Publish";
const char16_t* sMenuPublishPreview = u"Preview\tF5";
// The two publishing shortcuts share the F5 key: alone it gives the preview, with Ctrl the
// publishing to disk. The part after the tab is what tells them apart.
const char16_t* sMenuPublishLocal = u"Publish to local disk\tCtrl+F5";
// The words of sMenuPublishLocal without its tab and shortcut, which would be out of place in a
// title. A change to the wording belongs in both.
const char16_t* sPublishLocalCaption = u"Publish to local disk";
const char16_t* sMenuPublishOptions = u"Options";
const char16_t* sMenuPublishInternet = u"Publish to the Internet";
// A directory name and not a caption, yet it sits in the table like the others. A replacement has
// to be usable as a directory name, so characters that file systems reject must stay out of it.
const char16_t* sPublishDefaultSubdirectory = u"published";
const char16_t* sPublishLocalDirectryQuesion = u"Please select a directory where to publish the website to:";
const char16_t* sPublishLocalDirDoesNotExist = u"Cannot open the specified directory/path, does it exist?";
// The blank at the end is part of the text: it separates the colon from the path that follows. A
// replacement that loses it lets the path touch the colon.
const char16_t* sPublishLocalSuccess = u"Published the website sucessfully to: ";
const char16_t* sPublishProgressText = u"Publishing files of the website...";
const char16_t* sPublishInternetConnecting = u"Connecting to server...";
const char16_t* sPublishInternetUploading = u"Uploading file";
// Ends in a colon without a blank, so the details that follow need their own separation, such as a
// new line. The question in sPublishInternetErrorMessageRetry is a separate text and can come
// after those details.
const char16_t* sPublishInternetErrorMessage = u"An error happened while uploading:";
const char16_t* sPublishInternetErrorMessageRetry = u"Do you want to retry?";
const char16_t* sPublishInternetOverwriteWarning =
    u"Warning: Uploading your website will overwrite existing files on the server.";
// The bracketed example shows the expected form: scheme, host and then folder. The quotes inside
// are single ones, so they need no escape in the source.
const char16_t* sPublishInternetDescription =
    u"Address where to upload the website to (e.g.: 'ftp://ftp.yourhost.com/yourfolder'):";
// The colon is part of the label here and in sPublishInternetPassword. Code that shows them must
// not add another, and a translation should bring its own.
const char16_t* sPublishInternetUsername = u"User name:";
const char16_t* sPublishInternetPassword = u"Password:";
const char16_t* sPublishInternetSavePassword = u"Save Password";
const char16_t* sTextFormatLeft = u"Align text left";
const char16_t* sTextFormatRight = u"Align text right";
const char16_t* sTextFormatCenter = u"Align text center";
const char16_t* sTextFormatJustify = u"Justify";
const char16_t* sTextFormatItalic = u"Italic";
const char16_t* sTextFormatBold = u"Bold";
const char16_t* sTextFormatUnderline = u"Underline";
// Three wordings for link editing stand here: insert or edit, insert, and edit. The first covers
// both cases, while the other two fit where it is already known whether a link exists.
const char16_t* sTextInsertEditLink = u"Insert or edit Hyperlink...";
const char16_t* sTextInsertLink = u"Insert Hyperlink...";
const char16_t* sTextEditLink = u"Edit Hyperlink...";
const char16_t* sTextRemoveLink = u"Remove Hyperlink";
const char16_t* sLinkCreationDialogTitle = u"Create new Hyperlink";
const char16_t* sLinkCreationSectionTitle = u"Link";
const char16_t* sLinkStyleSectionTitle = u"Style";
// Shown as Website, whereas the field label sLinkTypeURLCaption says URL. The names look like a
// pair, but one is a choice among link types and the other labels an input.
const char16_t* sLinkTypeURLText = u"Website";
const char16_t* sLinkTypeJavaScript = u"Javascript";
const char16_t* sLinkTypeMailText = u"Email Address";
const char16_t* sLinkTypePageText = u"Page in this project";
const char16_t* sLinkTypeFileText = u"File from the disk";
const char16_t* sLinkTypeAction = u"Invoke a built-in Quillfold action";
// Despite the prefix this is no link type but a label with a colon. Link types added later, such
// as sLinkTypeTelephone, stand near the end, so the group is not contiguous in the table.
const char16_t* sLinkTypeCaption = u"Link:";
const char16_t* sLinkTypeURLCaption = u"URL:";
const char16_t* sLinkCreationTargetTitle = u"Target Window:";
const char16_t* sLinkCreationTargetCaption = u"Target:";
// The three target choices begin in lower case, unlike most captions here, because they read on
// from a label such as sLinkCreationTargetCaption.
const char16_t* sLinkCreationTargetInSameWindow = u"open in same window";
const char16_t* sLinkCreationTargetInNewWindow = u"open in new window";
const char16_t* sLinkCreationTargetCustom = u"other";
// Close in meaning to sPleaseSelectTextOrElementForHyperlink, but narrower: this one asks for
// selected text, that one accepts a shape as well. They are not interchangeable where shapes can
// carry links.
const char16_t* sLinkCreateNothingSelected = u"Please first select a part of the text to create a link.";
const char16_t* sLinkStyleUseFromPage = u"Use colors and styles from page settings";
const char16_t* sLinkStyleAddNewStyle = u"Add new style";
const char16_t* sLinkStyleUnnamed = u"Unnamed Style";
const char16_t* sLinkStyleTypeLabel = u"Style:";
const char16_t* sLinkStylePropsLabel = u"Properties:";
const char16_t* sLinkStyleDeleteButton = u"Delete";
const char16_t* sWebSelectionDialogSelectWebsiteToLink = u"Please select a website to link";
const char16_t* sWebSelectionDialogCaption = u"Select website";
const char16_t* sWebActionDialogDescr = u"Select action:";
const char16_t* sWebActionDialogActionTargetDescr = u"Select target element for this action:";
const char16_t* sWebActionNextImage = u"Switch to next image in slideshow";
const char16_t* sWebActionPreviousImage = u"Switch to previous image in slideshow";
const char16_t* sWebInitialTextAreaContent = u"Edit text here";
const char16_t* sWebInitialButtonContent = u"Button Label";
const char16_t* sImageNotFoundInlineText = u"Image not found";
// Speaks of the image's original size, and the entry after it of its file. The first changes
// dimensions and the second fetches the picture again, so the two texts must not be merged.
const char16_t* sEditResizeToOriginalSize = u"Restore Original Image Size";
const char16_t* sEditReloadImageFromDisk = u"Reload Image from Disk";
// The angle brackets belong to the text and set the entry apart from real font names when it
// stands among them. A translation should keep them for that reason.
const char16_t* sMoreNonWebsafeFontsEntry = u"<Load more, non web-safe fonts...>";
// The first literal ends with a blank because joined literals get nothing between them. Without it
// the words way and across would run together.
const char16_t* sMoreNonWebsafeFontsEntryMessage =
    u"This will load more, non web-safe fonts into the editor. Some of these fonts will not be displayed the same way "
    u"across all browsers. Are you sure you want to do that?";
const char16_t* sCodeEditDlgCaption = u"Edit code";
const char16_t* sCodeHTMLEditDlgCaption = u"Edit HTML code";
const char16_t* sCodeHTMLEditDlgGenCodeCaption = u"Generated HTML code for this element:";
// The texts from here on name the place a piece of code goes to: in the tag, before the element,
// inside it, in the header or in the body tag. Their difference lies in one or two words, so a
// loose translation can send the user's code to the wrong place.
const char16_t* sCodeHTMLEditDlgAdditionalAttribs = u"Additional attributes";
const char16_t* sCodeHTMLEditDlgCodeBefore = u"Code before this element";
const char16_t* sCodeHTMLEditDlgCodeInside = u"Code inside this element";
const char16_t* sCodeHTMLEditDlgHeaderCode = u"Additional code in header";
const char16_t* sCodeHTMLEditDlgBodyAttribsCode = u"Additional attributes in body";
// Before the header, in contrast to sCodeHTMLEditDlgHeaderCode two entries up, which is about code
// inside it.
const char16_t* sCodeHTMLEditDlgCodeBeforeHeader = u"Additional code before header";
const char16_t* sCodeHTMLEditDlgAdditionalCSS = u"Additional CSS styles";
const char16_t* sCodeHTMLEditDlgAdditionalCode = u"Additional HTML Code:";
const char16_t* sCodeHTMLEditDlgExternCSS = u"Extern CSS";
const char16_t* sOptionsTabGeneral = u"General";
const char16_t* sOptionsLanguage = u"Language:";
const char16_t* sOptionsVersion = u"HTML Version:";
const char16_t* sOptionsImagesSubDirectoryName = u"Name of directory for images:";
const char16_t* sOptionsExternalCSSFile = u"Use external CSS file for styles:";
const char16_t* sOptionsEncodeHTMLUnicodeText = u"HTML encode unicode characters:";
const char16_t* sNewPageCreationDlgTextMessage = u"Please select how to create the new page:";
const char16_t* sNewPageCreationDlgCreateEmptyPage = u"Create empty page";
const char16_t* sNewPageCreationDlgCreatePageCopy = u"Create a copy of an existing page";
// Names the Apple key and not Ctrl, so the advice fits a Mac alone, as the variable's name says
// too.
const char16_t* sMacPublishSafariRefreshWarning =
    u"You might need to press 'refresh' (Apple+R) in your browser to let the preview appear correctly.";
// Similar to sImageTooBigDontAskAgain, but that one also promises to remember the answer given.
// This one just stops a message from coming back.
const char16_t* sDoNotDisplayThisAgainCheckbox = u"Don't display this again";
const char16_t* sMacAppStoreReviewAsk = u"Would you like to write a review for Quillfold in the Mac AppStore?\n"
                                        u"This would help us to improve the software.";
const char16_t* sMacAppStoreReviewAskGotoWebsite = u"Yes, open the AppStore";
const char16_t* sPleaseSelectTextOrElementForHyperlink =
    u"Please select a text or a shape first in order to add or edit a hyperlink.";
const char16_t* sPleaseSelectHyperlinkForDeleting = u"Please select a hyperlink first to delete it.";
// The ampersand here means and, with a blank on either side, and does not mark an access key as in
// the menu titles. A control that interprets ampersands needs it doubled to show it.
const char16_t* sPropertyWindowBackgroundAndBorder = u"Background & Border";
const char16_t* sPropertyWindowPositionAndSize = u"Position & Size";
const char16_t* sPropertyWindowBorderAndCorners = u"Border & Corners";
const char16_t* sPropertyWindowHoverColors = u"Hover Colors";
const char16_t* sPropertyWindowMasterPage = u"Master Page";
const char16_t* sTableDialogCreateTable = u"Create Table";
const char16_t* sTableDialogColumns = u"Columns:";
const char16_t* sTableDialogRows = u"Rows:";
// Above and below say where the new row goes relative to the current cell; the column texts do the
// same with left and right. A text with the direction left out would make the two commands of a
// pair look equal.
const char16_t* sTableEditInsertRowAbove = u"Insert Row Above";
const char16_t* sTableEditInsertRowBelow = u"Insert Row Below";
const char16_t* sTableEditInsertColumnLeft = u"Insert Column Left";
const char16_t* sTableEditInsertColumnRight = u"Insert Column Right";
// The name contains both Insert and Delete, but the command deletes, as the text says. The same
// holds for sTableEditInsertDeleteRow, so do not group these two with the insert commands by their
// names.
const char16_t* sTableEditInsertDeleteColumn = u"Delete this Column";
const char16_t* sTableEditInsertDeleteRow = u"Delete this Row";
const char16_t* sTableEditDeleteAll = u"Delete whole Table";
// Says which way the cell is split, and the next one says the other. The pair shares its remaining
// words, so the last word carries the whole difference.
const char16_t* sTableEditSplitCellVertically = u"Split cell vertically";
const char16_t* sTableEditSplitCellHorizontally = u"Split cell horizontally";
const char16_t* sTableEditMergeCells = u"Merge cells";
const char16_t* sToolNameImageGallery = u"Image Gallery";
// The gallery's counterpart to sToolNameSlideShowHelpText: again an instruction under a tool-name
// prefix, and worded almost the same, so a change to one usually concerns the other.
const char16_t* sToolNameImageGalleryHelpText = u"Select images in the property window to create a gallery";
const char16_t* sGalleryOpenModeNewWindow = u"Open in new Window";
const char16_t* sGalleryOpenModePopupWindow = u"Open in popup Window";
const char16_t* sGalleryOpenModeAtImage = u"Open at place of an Image";
const char16_t* sGalleryOpenModeInLayerAbove = u"Open in a Layer above";
// The choice that opens nothing is part of the same set as the four before it, so a list of the
// modes has to include it.
const char16_t* sGalleryOpenModeNone = u"Don't open";
const char16_t* sToolHTML5Video = u"HTML5 Video";
const char16_t* sToolNameRLayoutContainer = u"Container";
// Names that end in FreePosition or FreePos are shown with the word Floating. The plain tool and
// its floating twin differ by that word alone, as in Text and Floating Text.
const char16_t* sToolNameTextFreePosition = u"Floating Text";
// Two literals joined into one paragraph without a line break. The blank after the first one's
// full stop keeps the sentences apart.
const char16_t* sInitialContainerText = u"This is a container. Fill it with text, images, shapes, or other containers. "
                                        u"You can also add more containers below this one.";
const char16_t* sToolNameImageFreePosition = u"Floating Image";
const char16_t* sToolNameShapeFreePosition = u"Floating Shape";
// Five heading names follow, numbered to match their variables, while tooltips exist for the first
// three only. Code that looks for a tooltip per heading has to expect none for 4 and 5.
const char16_t* sToolNameH1 = u"Heading 1";
const char16_t* sToolNameH2 = u"Heading 2";
const char16_t* sToolNameH3 = u"Heading 3";
const char16_t* sToolNameH4 = u"Heading 4";
const char16_t* sToolNameH5 = u"Heading 5";
const char16_t* sTextFormatLineHeight = u"Line Height";
const char16_t* sTextFormatLineHeight1x = u"1x";
// The name drops the decimal point, which an identifier cannot hold: 15x is one and a half lines
// and not fifteen.
const char16_t* sTextFormatLineHeight15x = u"1.5x";
const char16_t* sTextFormatLineHeight2x = u"2x";
const char16_t* sTextFormatLineHeightCustom = u"Custom...";
const char16_t* sTextFloatMenuName = u"Text Float";
const char16_t* sFloatStyleLeft = u"Left";
const char16_t* sFloatStyleRight = u"Right";
const char16_t* sFloatStyleNone = u"None";
const char16_t* sToolNameGradientButton = u"Styled Button";
const char16_t* sToolNameContainerGradient = u"Gradient Container";
const char16_t* sToolNameContainerTransparent = u"Transparent Container";
const char16_t* sToolNameGradientButtonFreePos = u"Floating Styled Button";
// The brackets show that this describes an empty container and is not content of it; the web form
// text next to it does the same.
const char16_t* sEmptyContainerText = u"(empty container)";
const char16_t* sEmptyWebFormText = u"(empty web form)";
// Belongs with the four repeat choices defined much earlier. It scales the image over the area
// instead of repeating it, in spite of the Repeat in its name.
const char16_t* sWebBackgroundRepeatModeRepeatCover = u"Cover area";
const char16_t* sMenuEditBreakpoints = u"Edit Breakpoints...";
const char16_t* sPleaseSelectElementForBreakpoitns = u"Please select an element for editing its breakpoints.";
const char16_t* sBreakpointEditDlgCaption = u"Breakpoints for this element";
// Add and Edit end in dots and Delete between them does not, since by convention the dots announce
// a further window.
const char16_t* sAddButtonCaption = u"Add...";
const char16_t* sDeleteButtonCaption = u"Delete";
const char16_t* sEditButtonCaption = u"Edit...";
// An opening that a width is appended to. The blank after the colon is needed: with 600 the line
// reads, When view is smaller than: 600.
const char16_t* sBreakPointDisplayTextBegin = u"When view is smaller than: ";
const char16_t* sBreakPointType_Width = u"Width";
const char16_t* sBreakPointType_Visible = u"Visible";
const char16_t* sBreakPointType_Position = u"Position";
const char16_t* sBreakPointType_Size = u"Size";
// The one entry of this group that names no fixed property but leaves the CSS to the user, so it
// cannot be mapped to a single property as Width or Position can.
const char16_t* sBreakPointType_Custom = u"User defined CSS";
const char16_t* sBreakPointType_FontSize = u"Font-Size";
const char16_t* sBreakPointType_MinHeight = u"MinHeight";
const char16_t* sToolNameContainerColumns = u"Container with Columns";
const char16_t* sContainerDialogColumnCount = u"Amount of Columns:";
// The \n puts the explanation in brackets on a second line, so the label needs a height of two
// lines or more.
const char16_t* sContainerDialogColumnMinSize =
    u"Minimal width for a column:\n(Will jump to next line if space is smaller)";
const char16_t* sWebSlidshowImageAdjustNone = u"No scaling";
const char16_t* sWebSlidshowImageAdjustWidth = u"Fit to width";
const char16_t* sWebSlidshowImageAdjustHeight = u"Fit to height";
// Has the same English text as sMenuInsertSpecialSymbolMenu right below, but this is an entry in a
// mobile menu and that is the name of a symbol. A language may need two different words.
const char16_t* sWebMobileMenuEntry1 = u"Menu";
const char16_t* sMenuInsertSpecialSymbolMenu = u"Menu";
const char16_t* sMenuInsertSpecialSymbolArrowDown = u"Arrow Down";
const char16_t* sMenuInsertSpecialSymbolNonBreakingSpace = u"Non-Breaking Space";
// The name sounds like the opposite of the text: the wording is Don't upload, so choosing it means
// that big files stay behind. This is the 355th definition but table row 356, because the second
// row for sPositionTypeNormal comes just before it.
const char16_t* sPublishInternetUploadVideos = u"Don't upload big files (like videos)";
const char16_t* sWebSlidshowAnimationFade = u"Fade";
const char16_t* sTextEditShadow = u"Text Shadow...";
const char16_t* sTextShadowDialog = u"Text Shadow";
// The markers {2} and {3} are ordinary characters to the compiler and hold the place of the
// image's two measures. A replacement has to keep both, braces and numbers unchanged, or a measure
// goes missing from the question.
const char16_t* sImageTooBigQuestion = u"The image is very big. ({2}x{3})\nShould it be reduced a bit?";
const char16_t* sImageTooBigCaption = u"Very big image";
const char16_t* sImageTooBigDontAskAgain = u"Remember and don't ask again";
// Again the name and the text point in opposite directions: choosing this leaves unchanged files
// out of the upload. Go by the text when connecting it to a setting.
const char16_t* sPublishInternetUploadOldFiles = u"Only upload updated or new files";
const char16_t* sMenuFileReloadAllImages = u"Reload all images";
const char16_t* sToolNamePasswordProtection = u"Password Protection";
const char16_t* sNotePwdProtectHeader = u"Please note:";
// Explains a side effect to the user, namely that the page's extension becomes .PHP. The heading
// sNotePwdProtectHeader is separate and can introduce this note and the next.
const char16_t* sNoteExtensionChangedToPHP =
    u"The file extension of this page has been changed to .PHP in order to enable password protection.";
// Split in the source after the slash, with a blank kept at the end of the first literal so that
// the slash and the word user stay apart.
const char16_t* sNoteAddedPasswordPage = u"A new web page has been added to the project which will handle password / "
                                         u"user name entry. You can customize the page, if you like.";
const char16_t* sEditBoxShadow = u"Box Shadow...";
const char16_t* sBoxShadowDialog = u"Box Shadow";
const char16_t* sMenuViewDevice = u"View as on Device";
const char16_t* sMobileMenuModeNone = u"None";
const char16_t* sMobileMenuModeGenerated = u"Automatically Generated";
const char16_t* sMobileMenuModeManual = u"Manually Filled";
// The second line tells the user where to change the setting and refers to the property window in
// words. If sPropertiesWindow is renamed, this sentence does not follow.
const char16_t* sMobileMenuModeGeneratedDescr = u"This mobile menu is automatically generated.\n"
                                                u"Change this setting in the property window.";
const char16_t* sMenuViewMoveMenuEntryUp = u"Move menu entry up";
const char16_t* sMenuViewMoveMenuEntryDown = u"Move menu entry down";
const char16_t* sTableEditMakeSameHeight = u"Make all rows same height as this";
const char16_t* sChangeElementId = u"Change HTML Element ID";
const char16_t* sInvalidId = u"Invalid id";
// The five aspect ratios are one word for the unchanged shape and four fixed ones. In the names an
// underscore takes the place of the colon, so 16_9 is shown as 16:9, while 1_1 is shown as the
// word square.
const char16_t* sGalleryAspecRatioOriginal = u"original";
const char16_t* sGalleryAspecRatio1_1 = u"square";
const char16_t* sGalleryAspecRatio3_2 = u"3:2";
const char16_t* sGalleryAspecRatio4_3 = u"4:3";
const char16_t* sGalleryAspecRatio16_9 = u"16:9";
// The two list tools differ in more than wording: one has bullets and the other numbers the
// entries. The indent tools after them are commands on existing text and not kinds of list.
const char16_t* sToolNameList = u"Bulleted list";
const char16_t* sToolNameListOrdered = u"Ordered list";
const char16_t* sToolNameIndent = u"Increase Indent";
const char16_t* sToolNameOutdent = u"Decrease Indent";
const char16_t* sToolNamePDF = u"PDF Document";
// Two choices by the same bar-divided pattern as the other filters: PDF files first, then
// everything.
const char16_t* sPDFFileLoadDialogExtensions = u"All PDF files (*.pdf)|*.pdf|All files (*.*)|*.*";
const char16_t* sLinkTypeTelephone = u"Telephone";
const char16_t* sLinkTypeSMS = u"SMS";
const char16_t* sOptionsRestoreWindows = u"Remember window positions";
const char16_t* sToolNameShowInvisibleCharacters = u"Show invisible characters";
const char16_t* sMenuEditSort = u"Sort";
// The two directions begin in lower case because they continue the entry Sort. As separate whole
// phrases they let a language order the words as it likes.
const char16_t* sMenuEditSortAlphaAsc = u"alphabetically ascending";
const char16_t* sMenuEditSortAlphaDesc = u"alphabetically descending";
const char16_t* sPropertyWindowAnimations = u"Animations";
const char16_t* sToolNameDatePicker = u"Date Picker";
// From here the texts describe the tools. A tooltip matches its tool by the ending of the name, as
// sToolTipImage does sToolNameImage, but no code in the table ties the two, so a renamed tool
// needs its tooltip's name changed as well. The \n escapes set the lines of the tip.
const char16_t* sToolTipBorderedArea = u"Element to put text, images etc into.\n"
                                       u"Can have background color, image, a border and more.\n"
                                       u"Organizes the layout of the website and makes it responsive.";
const char16_t* sToolTipContainerGradient = u"A container with the background set to a color gradient";
const char16_t* sToolTipContainerColumns =
    u"Containers for multiple colums which snap to the full page width on small screens";
const char16_t* sToolTipGradientButton = u"A shape looking like a button which can contain a hyperlink";
const char16_t* sToolTipImage = u"Image from an image file like .jpg or .png";
// The first line says what the element is and the second what it can do on small screens. There is
// no full stop at the break, so joining the lines would need one.
const char16_t* sToolTipMenu = u"Menu bar with drop down menu entries\n"
                               u"Can transform into a mobile menu on small screens";
const char16_t* sToolTipImageGallery = u"List of images which open larger versions when clicked on them";
const char16_t* sToolTipSlideShow = u"Interactive image slide show, animated";
const char16_t* sToolTipTable = u"A table for showing data in colums and rows";
const char16_t* sToolTipYoutubeVideo = u"Video embedded from Youtube";
const char16_t* sToolTipHTML5Audio = u"Control to play an audio file hosted on your own website";
const char16_t* sToolTipHTML5Video = u"Control to play a video file hosted on your own website";
const char16_t* sToolTipNamedAnchor = u"A kind of 'Bookmark' in the page which can be linked by hyperlinks";
// The closing remark about movement with the screen size is conditional: it concerns positions
// that are relative. The floating image and the floating button repeat the same line, so a
// correction has to be made in three tips.
const char16_t* sToolTipTextFreePosition = u"Freely positioned text anywhere on the website or within containers.\n"
                                           u"Will move based on screen size if position is relative.";
const char16_t* sToolTipImageFreePosition = u"Freely positioned image anywhere on the website or within containers.\n"
                                            u"Will move based on screen size if position is relative.";
const char16_t* sToolTipGradientButtonFreePos =
    u"Freely positioned shape looking like a button which can contain a hyperlink.\n"
    u"Will move based on screen size if position is relative.";
// Three levels of source text make two lines for the user: a title and an explanation. The advice
// is about page structure, one main heading per page, and not about letter size.
const char16_t* sToolTipH1 =
    u"HTML text heading H1\n"
    u"The H1 heading is the most important and should represent the main heading for the whole page";
const char16_t* sToolTipH2 = u"HTML text heading H2\nThe H2 heading is supposed to be a subheading";
const char16_t* sToolTipH3 = u"HTML text heading H3\nThe H3 heading is supposed to be a subheading";
// Tells the user to place fields and buttons inside the form. The tips for the single form
// elements do not repeat this, so it would be lost if this line were cut.
const char16_t* sToolTipForm = u"Webform to collect user input and to send it to a server.\n"
                               u"Useful for creating a contact form and similar.\n"
                               u"Place text edit fields and web form buttons into this.";
const char16_t* sToolTipButton = u"Button to submit the web form to the server.";
const char16_t* sToolTipCheckBox = u"Check Box to be used in web forms";
// The second line states the HTML rule that makes radio buttons work as a group: those sharing a
// name exclude one another. Three buttons with one name allow one choice; with three names they
// are independent.
const char16_t* sToolTipRadioButton =
    u"Radio Button to be used in web forms\n"
    u"Set multiple radio buttons to the same name to make only one of them active at a time.";
const char16_t* sToolTipComboBox = u"Combo Box with multiple options to select to be used in web forms";
const char16_t* sToolTipTextEditField = u"Text Edit Field to be used in web forms\n"
                                        u"Can be set to single line, multi-line, and password";
const char16_t* sToolTipDatePicker = u"Date Picker  to be used in web forms";
const char16_t* sToolTipHiddenFormField = u"Hidden Form Field  to be used in web forms";
// The quoted option, create div around code, is not a row of this table. If its wording changes
// elsewhere, this tip and the ones for HTML and PHP have to be corrected by hand.
const char16_t* sToolTipJavaScript =
    u"Place JavaScript Code directly on your page.\n"
    u"Uncheck the 'create div around code' if you don't want a div tag with styles created around your code.";
const char16_t* sToolTipIFrame = u"Element to include another website or .html file directly in your website";
const char16_t* sToolTipHTML =
    u"Place HTML Code directly on your page.\n"
    u"Uncheck the 'create div around code' if you don't want a div tag with styles created around your code.";
const char16_t* sToolTipPHP =
    u"Place PHP Code directly on your page.\n"
    u"Uncheck the 'create div around code' if you don't want a div tag with styles created around your code.";
// The first literal ends in a blank so that the words the and content stay apart when the pieces
// are joined. Master here means a page whose layout other pages take over.
const char16_t* sToolTipContentPlaceholder = u"When this page is used as master, place this placeholder where the "
                                             u"content of the client page is supposed to appear";
const char16_t* sToolTipPasswordProtection = u"Put this anywhere on a page to password protect this website\n"
                                             u"Multiple user names and passwords can be defined.";
const char16_t* sToolTipQuickTimeVideo = u"Plays back quicktime video";
const char16_t* sToolTipPDF = u"Embeds a PDF Document which will be shown directly in this website";
const char16_t* sToolTipFlash = u"Includes an Adobe Flash movie clip in the website";
const char16_t* sToolTipJavaApplet = u"Includes a Java applet in the website";
const char16_t* sAdvancedSettings = u"Advanced Settings";
// The two modes differ on the desktop alone: hovering opens the menu in the first and a click does
// in the second. On mobile devices touch opens it in both.
const char16_t* sNavOpenModeHover = u"Hover on desktop, touch on mobile";
const char16_t* sNavOpenModeTouch = u"Click and touch only";
// The blanks after the line breaks are inside the quotes, so the second and third line appear
// indented. The error name is quoted as the browser reports it and must stay untranslated, or the
// user cannot match it with what is on the screen.
const char16_t* sMacPublishSafariFullAccessWarning =
    u"If you get a 'Safari can't open the page kCFErrorDomainCFNetwork:1' error,\n"
    u"  you can fix this by giving Safari full disk access via\n"
    u" System Preferences -> Privacy & Security -> Full Disk Access and add Safari to the list.";
// The last definition, the 441st, and the last row. Variables can be defined in whatever order; it
// is the order of the rows below that fixes the index of a text.
const char16_t* sButtonIgnore = u"Ignore";

namespace
{
// Ties a variable's name to its address and not to its text. That lets registerTextTable read the
// text at the time of the call, and lets the table be a compile-time constant although the texts
// can change.
struct TextRow
{
    // The variable's name as a literal, made by the macro's # operator. Renaming a variable
    // therefore changes its key, and whatever refers to the old key no longer finds it.
    const char* key;
    // Points to the global pointer itself, hence the double star. Assigning through it changes
    // what later readers of the global see, without touching the characters of the old text.
    const char16_t** variable;
};

// The key is spelled from the variable name so the two can never drift apart.
// clang-format off
#define QF_TEXT_ROW(name) TextRow{#name, &name}
// clang-format on

// In table order; `sPositionTypeNormal` stands twice, as rows 172 and 355.
constexpr TextRow kTextRows[] = {
    QF_TEXT_ROW(sAppTitle),
    QF_TEXT_ROW(sAppTitleShort),
    QF_TEXT_ROW(sAppTitleWithVersion),
    QF_TEXT_ROW(sAppRegKeyVersionReal),
    QF_TEXT_ROW(sAppRegistryPath),
    QF_TEXT_ROW(sUntitledDocument),
    QF_TEXT_ROW(sUntitledPage),
    QF_TEXT_ROW(sUntitledFolder),
    QF_TEXT_ROW(sUntitledStylePage),
    QF_TEXT_ROW(sUntitledMindMap),
    QF_TEXT_ROW(sAppProductWebsiteURL),
    QF_TEXT_ROW(sAppProductSupportWebsiteURL),
    QF_TEXT_ROW(sAppProductAppStoreReviewWebsiteURL),
    QF_TEXT_ROW(sOK),
    QF_TEXT_ROW(sCancel),
    QF_TEXT_ROW(sYes),
    QF_TEXT_ROW(sNo),
    QF_TEXT_ROW(sPaneMainView),
    QF_TEXT_ROW(sMainToolbarName),
    QF_TEXT_ROW(sPaneElementBrowser),
    QF_TEXT_ROW(sMenuFile),
    QF_TEXT_ROW(sMenuFileNew),
    QF_TEXT_ROW(sMenuFileOpen),
    QF_TEXT_ROW(sMenuFileOpenRecent),
    QF_TEXT_ROW(sMenuFileSave),
    QF_TEXT_ROW(sMenuFileSaveAs),
    QF_TEXT_ROW(sMenuFileSaveAsTemplate),
    QF_TEXT_ROW(sMenuFileImport),
    QF_TEXT_ROW(sMenuFileExport),
    QF_TEXT_ROW(sMenuFileQuit),
    QF_TEXT_ROW(sMenuEditDelete),
    QF_TEXT_ROW(sMenuEditClone),
    QF_TEXT_ROW(sMenuEditUndo),
    QF_TEXT_ROW(sMenuEditRedo),
    QF_TEXT_ROW(sMenuEditCut),
    QF_TEXT_ROW(sMenuEditCopy),
    QF_TEXT_ROW(sMenuEditPaste),
    QF_TEXT_ROW(sMenuEditAddToWebsite),
    QF_TEXT_ROW(sMenuEditOpenPage),
    QF_TEXT_ROW(sMenuEditAddPage),
    QF_TEXT_ROW(sMenuEditAddStylePage),
    QF_TEXT_ROW(sMenuEditAddFolder),
    QF_TEXT_ROW(sMenuEditHTMLCode),
    QF_TEXT_ROW(sMenuEditCodeElement),
    QF_TEXT_ROW(sMenuView),
    QF_TEXT_ROW(sMenuViewDocExplorer),
    QF_TEXT_ROW(sMenuViewProperties),
    QF_TEXT_ROW(sMenuViewToolset),
    QF_TEXT_ROW(sMenuViewShowOutlines),
    QF_TEXT_ROW(sMenuViewElementBrowser),
    QF_TEXT_ROW(sMenuViewHTMLCodeOfPage),
    QF_TEXT_ROW(sMenuViewMove),
    QF_TEXT_ROW(sMenuViewMoveToFront),
    QF_TEXT_ROW(sMenuViewMoveToBack),
    QF_TEXT_ROW(sMenuViewMoveForward),
    QF_TEXT_ROW(sMenuViewMoveBack),
    QF_TEXT_ROW(sMenuInsertSpecialSymbol),
    QF_TEXT_ROW(sMenuInsertSpecialSymbolEuro),
    QF_TEXT_ROW(sMenuInsertSpecialSymbolYen),
    QF_TEXT_ROW(sMenuInsertSpecialSymbolCopy),
    QF_TEXT_ROW(sMenuInsertSpecialSymbolTrade),
    QF_TEXT_ROW(sMenuInsertSpecialSymbolReg),
    QF_TEXT_ROW(sMenuInsertSpecialSymbolBullet),
    QF_TEXT_ROW(sMenuInsertSubMenuCode),
    QF_TEXT_ROW(sMenuInsertSubMenuForms),
    QF_TEXT_ROW(sMenuInsertSubMenuHTML5),
    QF_TEXT_ROW(sMenuHelp),
    QF_TEXT_ROW(sMenuHelpAbout),
    QF_TEXT_ROW(sMenuHelpContent),
    QF_TEXT_ROW(sMenuHelpWebsite),
    QF_TEXT_ROW(sMenuHelpAboutText),
    QF_TEXT_ROW(sMenuHelpSupport),
    QF_TEXT_ROW(sButtonYesToAll),
    QF_TEXT_ROW(sButtonNoToAll),
    QF_TEXT_ROW(sMenuInsert),
    QF_TEXT_ROW(sMenuEdit),
    QF_TEXT_ROW(sAreYouSureChangesLost),
    QF_TEXT_ROW(sAreYouSureNewFileChangesLost),
    QF_TEXT_ROW(sAreYouSureOpenFileChangesLost),
    QF_TEXT_ROW(sDocumentFileSaveDialogCaption),
    QF_TEXT_ROW(sDocumentFileLoadDialogCaption),
    QF_TEXT_ROW(sDocumentFileSelectDialogCaption),
    QF_TEXT_ROW(sDocumentFileSaveDialogExtensions),
    QF_TEXT_ROW(sDocumentFileTemplateSaveDialogExtensions),
    QF_TEXT_ROW(sImageFileLoadDialogCaption),
    QF_TEXT_ROW(sImageFileLoadDialogExtensions),
    QF_TEXT_ROW(sImageFileLoadErrorText),
    QF_TEXT_ROW(sSWFFileLoadDialogExtensions),
    QF_TEXT_ROW(sJavaFileLoadDialogExtensions),
    QF_TEXT_ROW(sMovFileLoadDialogExtensions),
    QF_TEXT_ROW(sHTML5AudioFileLoadDialogExtensions),
    QF_TEXT_ROW(sHTML5VideoFileLoadDialogExtensions),
    QF_TEXT_ROW(sPublishMayOverWriteAskCaption),
    QF_TEXT_ROW(sPublishMayOverWriteAskTextPart1),
    QF_TEXT_ROW(sPublishMayOverWriteAskTextPart2),
    QF_TEXT_ROW(sUpdateWindowRemindMeLater),
    QF_TEXT_ROW(sUpdateWindowGotoVeltraneWebsite),
    QF_TEXT_ROW(sUpdateWindowClose),
    QF_TEXT_ROW(sUpdateWindowCaption),
    QF_TEXT_ROW(sDocGraphExplorer),
    QF_TEXT_ROW(sPropertiesWindow),
    QF_TEXT_ROW(sToolsetWindow),
    QF_TEXT_ROW(sErrorWhileSavingDocument),
    QF_TEXT_ROW(sNewWebsiteDialogCaption),
    QF_TEXT_ROW(sNewWebsiteDialogTextForNewDocument),
    QF_TEXT_ROW(sSceneFileLoadFailedPart1),
    QF_TEXT_ROW(sSceneFileLoadFailedPart2Reason0),
    QF_TEXT_ROW(sSceneFileLoadFailedPart2Reason1),
    QF_TEXT_ROW(sSceneFileLoadFailedPart2Reason2),
    QF_TEXT_ROW(sSceneFileLoadFailedPart2Reason3),
    QF_TEXT_ROW(sSceneFileLoadFailedPart2Reason4),
    QF_TEXT_ROW(sMeshFileLoadFailedCaption),
    QF_TEXT_ROW(sNewWebSiteEmptyPage),
    QF_TEXT_ROW(sToolNameSelection),
    QF_TEXT_ROW(sToolNameTextArea),
    QF_TEXT_ROW(sToolNameBorderedArea),
    QF_TEXT_ROW(sToolNameShapeWeb20),
    QF_TEXT_ROW(sToolNameShapeGradient),
    QF_TEXT_ROW(sToolNameShapeTransparent),
    QF_TEXT_ROW(sToolNameImage),
    QF_TEXT_ROW(sToolNameNamedAnchor),
    QF_TEXT_ROW(sToolNameTable),
    QF_TEXT_ROW(sToolNameMenu),
    QF_TEXT_ROW(sToolNameFlash),
    QF_TEXT_ROW(sToolNameJavaApplet),
    QF_TEXT_ROW(sToolNameForm),
    QF_TEXT_ROW(sToolNameButton),
    QF_TEXT_ROW(sToolNameCheckBox),
    QF_TEXT_ROW(sToolNameRadioButton),
    QF_TEXT_ROW(sToolNameComboBox),
    QF_TEXT_ROW(sToolNameTextEditField),
    QF_TEXT_ROW(sToolNameHiddenFormField),
    QF_TEXT_ROW(sToolNameJavaScript),
    QF_TEXT_ROW(sToolNameIFrame),
    QF_TEXT_ROW(sToolNameHTML),
    QF_TEXT_ROW(sToolNamePHP),
    QF_TEXT_ROW(sToolNameSlideShow),
    QF_TEXT_ROW(sToolContentPlaceholder),
    QF_TEXT_ROW(sToolNameSlideShowHelpText),
    QF_TEXT_ROW(sToolQuickTimeVideo),
    QF_TEXT_ROW(sToolYoutubeVideo),
    QF_TEXT_ROW(sToolHTML5Audio),
    QF_TEXT_ROW(sToolMore),
    QF_TEXT_ROW(sToolBack),
    QF_TEXT_ROW(sWebBackgroundModeNone),
    QF_TEXT_ROW(sWebBackgroundModeColor),
    QF_TEXT_ROW(sWebBackgroundModeBitmap),
    QF_TEXT_ROW(sWebBackgroundModeGradient),
    QF_TEXT_ROW(sWebBackgroundModeModernButton),
    QF_TEXT_ROW(sWebBackgroundVAlignmentModeTop),
    QF_TEXT_ROW(sWebBackgroundVAlignmentModeCenter),
    QF_TEXT_ROW(sWebBackgroundVAlignmentModeBottom),
    QF_TEXT_ROW(sWebBackgroundHAlignmentModeLeft),
    QF_TEXT_ROW(sWebBackgroundHAlignmentModeCenter),
    QF_TEXT_ROW(sWebBackgroundHAlignmentModeRight),
    QF_TEXT_ROW(sWebBackgroundRepeatModeRepeat),
    QF_TEXT_ROW(sWebBackgroundRepeatModeRepeatX),
    QF_TEXT_ROW(sWebBackgroundRepeatModeRepeatY),
    QF_TEXT_ROW(sWebBackgroundRepeatModeRepeatNone),
    QF_TEXT_ROW(sWebBackgroundGradientModeVertical),
    QF_TEXT_ROW(sWebBackgroundGradientModeHorizontal),
    QF_TEXT_ROW(sWebBackgroundGradientModeWeb20),
    QF_TEXT_ROW(sWebBorderModeNone),
    QF_TEXT_ROW(sWebBorderModeSolid),
    QF_TEXT_ROW(sWebBorderModeDotted),
    QF_TEXT_ROW(sWebBorderModeDashed),
    QF_TEXT_ROW(sWebBorderMode4Sides),
    QF_TEXT_ROW(sShapeCornerModeAngular),
    QF_TEXT_ROW(sShapeCornerModeRound),
    QF_TEXT_ROW(sShapeCornerModeRoundDefine4Corners),
    QF_TEXT_ROW(sPositionTypeFree),
    QF_TEXT_ROW(sPositionTypeNormal),
    QF_TEXT_ROW(sPositionTypeCenterH),
    QF_TEXT_ROW(sPositionTypeCenterV),
    QF_TEXT_ROW(sPositionTypeCenterAll),
    QF_TEXT_ROW(sPositionTypeFillAll),
    QF_TEXT_ROW(sPositionTypeFillLeft),
    QF_TEXT_ROW(sPositionTypeFillRight),
    QF_TEXT_ROW(sPositionTypeFillTop),
    QF_TEXT_ROW(sPositionTypeFillBottom),
    QF_TEXT_ROW(sPositionTypeRelativeLU),
    QF_TEXT_ROW(sPositionTypeRelativeRU),
    QF_TEXT_ROW(sPositionTypeRelativeLR),
    QF_TEXT_ROW(sPositionTypeRelativeLL),
    QF_TEXT_ROW(sMenuPublish),
    QF_TEXT_ROW(sMenuPublishPreview),
    QF_TEXT_ROW(sMenuPublishLocal),
    QF_TEXT_ROW(sPublishLocalCaption),
    QF_TEXT_ROW(sMenuPublishOptions),
    QF_TEXT_ROW(sMenuPublishInternet),
    QF_TEXT_ROW(sPublishDefaultSubdirectory),
    QF_TEXT_ROW(sPublishLocalDirectryQuesion),
    QF_TEXT_ROW(sPublishLocalDirDoesNotExist),
    QF_TEXT_ROW(sPublishLocalSuccess),
    QF_TEXT_ROW(sPublishProgressText),
    QF_TEXT_ROW(sPublishInternetConnecting),
    QF_TEXT_ROW(sPublishInternetUploading),
    QF_TEXT_ROW(sPublishInternetErrorMessage),
    QF_TEXT_ROW(sPublishInternetErrorMessageRetry),
    QF_TEXT_ROW(sPublishInternetOverwriteWarning),
    QF_TEXT_ROW(sPublishInternetDescription),
    QF_TEXT_ROW(sPublishInternetUsername),
    QF_TEXT_ROW(sPublishInternetPassword),
    QF_TEXT_ROW(sPublishInternetSavePassword),
    QF_TEXT_ROW(sTextFormatLeft),
    QF_TEXT_ROW(sTextFormatRight),
    QF_TEXT_ROW(sTextFormatCenter),
    QF_TEXT_ROW(sTextFormatJustify),
    QF_TEXT_ROW(sTextFormatItalic),
    QF_TEXT_ROW(sTextFormatBold),
    QF_TEXT_ROW(sTextFormatUnderline),
    QF_TEXT_ROW(sTextInsertEditLink),
    QF_TEXT_ROW(sTextInsertLink),
    QF_TEXT_ROW(sTextEditLink),
    QF_TEXT_ROW(sTextRemoveLink),
    QF_TEXT_ROW(sLinkCreationDialogTitle),
    QF_TEXT_ROW(sLinkCreationSectionTitle),
    QF_TEXT_ROW(sLinkStyleSectionTitle),
    QF_TEXT_ROW(sLinkTypeURLText),
    QF_TEXT_ROW(sLinkTypeJavaScript),
    QF_TEXT_ROW(sLinkTypeMailText),
    QF_TEXT_ROW(sLinkTypePageText),
    QF_TEXT_ROW(sLinkTypeFileText),
    QF_TEXT_ROW(sLinkTypeAction),
    QF_TEXT_ROW(sLinkTypeCaption),
    QF_TEXT_ROW(sLinkTypeURLCaption),
    QF_TEXT_ROW(sLinkCreationTargetTitle),
    QF_TEXT_ROW(sLinkCreationTargetCaption),
    QF_TEXT_ROW(sLinkCreationTargetInSameWindow),
    QF_TEXT_ROW(sLinkCreationTargetInNewWindow),
    QF_TEXT_ROW(sLinkCreationTargetCustom),
    QF_TEXT_ROW(sLinkCreateNothingSelected),
    QF_TEXT_ROW(sLinkStyleUseFromPage),
    QF_TEXT_ROW(sLinkStyleAddNewStyle),
    QF_TEXT_ROW(sLinkStyleUnnamed),
    QF_TEXT_ROW(sLinkStyleTypeLabel),
    QF_TEXT_ROW(sLinkStylePropsLabel),
    QF_TEXT_ROW(sLinkStyleDeleteButton),
    QF_TEXT_ROW(sWebSelectionDialogSelectWebsiteToLink),
    QF_TEXT_ROW(sWebSelectionDialogCaption),
    QF_TEXT_ROW(sWebActionDialogDescr),
    QF_TEXT_ROW(sWebActionDialogActionTargetDescr),
    QF_TEXT_ROW(sWebActionNextImage),
    QF_TEXT_ROW(sWebActionPreviousImage),
    QF_TEXT_ROW(sWebInitialTextAreaContent),
    QF_TEXT_ROW(sWebInitialButtonContent),
    QF_TEXT_ROW(sImageNotFoundInlineText),
    QF_TEXT_ROW(sEditResizeToOriginalSize),
    QF_TEXT_ROW(sEditReloadImageFromDisk),
    QF_TEXT_ROW(sMoreNonWebsafeFontsEntry),
    QF_TEXT_ROW(sMoreNonWebsafeFontsEntryMessage),
    QF_TEXT_ROW(sCodeEditDlgCaption),
    QF_TEXT_ROW(sCodeHTMLEditDlgCaption),
    QF_TEXT_ROW(sCodeHTMLEditDlgGenCodeCaption),
    QF_TEXT_ROW(sCodeHTMLEditDlgAdditionalAttribs),
    QF_TEXT_ROW(sCodeHTMLEditDlgCodeBefore),
    QF_TEXT_ROW(sCodeHTMLEditDlgCodeInside),
    QF_TEXT_ROW(sCodeHTMLEditDlgHeaderCode),
    QF_TEXT_ROW(sCodeHTMLEditDlgBodyAttribsCode),
    QF_TEXT_ROW(sCodeHTMLEditDlgCodeBeforeHeader),
    QF_TEXT_ROW(sCodeHTMLEditDlgAdditionalCSS),
    QF_TEXT_ROW(sCodeHTMLEditDlgAdditionalCode),
    QF_TEXT_ROW(sCodeHTMLEditDlgExternCSS),
    QF_TEXT_ROW(sOptionsTabGeneral),
    QF_TEXT_ROW(sOptionsLanguage),
    QF_TEXT_ROW(sOptionsVersion),
    QF_TEXT_ROW(sOptionsImagesSubDirectoryName),
    QF_TEXT_ROW(sOptionsExternalCSSFile),
    QF_TEXT_ROW(sOptionsEncodeHTMLUnicodeText),
    QF_TEXT_ROW(sNewPageCreationDlgTextMessage),
    QF_TEXT_ROW(sNewPageCreationDlgCreateEmptyPage),
    QF_TEXT_ROW(sNewPageCreationDlgCreatePageCopy),
    QF_TEXT_ROW(sMacPublishSafariRefreshWarning),
    QF_TEXT_ROW(sDoNotDisplayThisAgainCheckbox),
    QF_TEXT_ROW(sMacAppStoreReviewAsk),
    QF_TEXT_ROW(sMacAppStoreReviewAskGotoWebsite),
    QF_TEXT_ROW(sPleaseSelectTextOrElementForHyperlink),
    QF_TEXT_ROW(sPleaseSelectHyperlinkForDeleting),
    QF_TEXT_ROW(sPropertyWindowBackgroundAndBorder),
    QF_TEXT_ROW(sPropertyWindowPositionAndSize),
    QF_TEXT_ROW(sPropertyWindowBorderAndCorners),
    QF_TEXT_ROW(sPropertyWindowHoverColors),
    QF_TEXT_ROW(sPropertyWindowMasterPage),
    QF_TEXT_ROW(sTableDialogCreateTable),
    QF_TEXT_ROW(sTableDialogColumns),
    QF_TEXT_ROW(sTableDialogRows),
    QF_TEXT_ROW(sTableEditInsertRowAbove),
    QF_TEXT_ROW(sTableEditInsertRowBelow),
    QF_TEXT_ROW(sTableEditInsertColumnLeft),
    QF_TEXT_ROW(sTableEditInsertColumnRight),
    QF_TEXT_ROW(sTableEditInsertDeleteColumn),
    QF_TEXT_ROW(sTableEditInsertDeleteRow),
    QF_TEXT_ROW(sTableEditDeleteAll),
    QF_TEXT_ROW(sTableEditSplitCellVertically),
    QF_TEXT_ROW(sTableEditSplitCellHorizontally),
    QF_TEXT_ROW(sTableEditMergeCells),
    QF_TEXT_ROW(sToolNameImageGallery),
    QF_TEXT_ROW(sToolNameImageGalleryHelpText),
    QF_TEXT_ROW(sGalleryOpenModeNewWindow),
    QF_TEXT_ROW(sGalleryOpenModePopupWindow),
    QF_TEXT_ROW(sGalleryOpenModeAtImage),
    QF_TEXT_ROW(sGalleryOpenModeInLayerAbove),
    QF_TEXT_ROW(sGalleryOpenModeNone),
    QF_TEXT_ROW(sToolHTML5Video),
    QF_TEXT_ROW(sToolNameRLayoutContainer),
    QF_TEXT_ROW(sToolNameTextFreePosition),
    QF_TEXT_ROW(sInitialContainerText),
    QF_TEXT_ROW(sToolNameImageFreePosition),
    QF_TEXT_ROW(sToolNameShapeFreePosition),
    QF_TEXT_ROW(sToolNameH1),
    QF_TEXT_ROW(sToolNameH2),
    QF_TEXT_ROW(sToolNameH3),
    QF_TEXT_ROW(sToolNameH4),
    QF_TEXT_ROW(sToolNameH5),
    QF_TEXT_ROW(sTextFormatLineHeight),
    QF_TEXT_ROW(sTextFormatLineHeight1x),
    QF_TEXT_ROW(sTextFormatLineHeight15x),
    QF_TEXT_ROW(sTextFormatLineHeight2x),
    QF_TEXT_ROW(sTextFormatLineHeightCustom),
    QF_TEXT_ROW(sTextFloatMenuName),
    QF_TEXT_ROW(sFloatStyleLeft),
    QF_TEXT_ROW(sFloatStyleRight),
    QF_TEXT_ROW(sFloatStyleNone),
    QF_TEXT_ROW(sToolNameGradientButton),
    QF_TEXT_ROW(sToolNameContainerGradient),
    QF_TEXT_ROW(sToolNameContainerTransparent),
    QF_TEXT_ROW(sToolNameGradientButtonFreePos),
    QF_TEXT_ROW(sEmptyContainerText),
    QF_TEXT_ROW(sEmptyWebFormText),
    QF_TEXT_ROW(sWebBackgroundRepeatModeRepeatCover),
    QF_TEXT_ROW(sMenuEditBreakpoints),
    QF_TEXT_ROW(sPleaseSelectElementForBreakpoitns),
    QF_TEXT_ROW(sBreakpointEditDlgCaption),
    QF_TEXT_ROW(sAddButtonCaption),
    QF_TEXT_ROW(sDeleteButtonCaption),
    QF_TEXT_ROW(sEditButtonCaption),
    QF_TEXT_ROW(sBreakPointDisplayTextBegin),
    QF_TEXT_ROW(sBreakPointType_Width),
    QF_TEXT_ROW(sBreakPointType_Visible),
    QF_TEXT_ROW(sBreakPointType_Position),
    QF_TEXT_ROW(sBreakPointType_Size),
    QF_TEXT_ROW(sBreakPointType_Custom),
    QF_TEXT_ROW(sBreakPointType_FontSize),
    QF_TEXT_ROW(sBreakPointType_MinHeight),
    QF_TEXT_ROW(sToolNameContainerColumns),
    QF_TEXT_ROW(sContainerDialogColumnCount),
    QF_TEXT_ROW(sContainerDialogColumnMinSize),
    QF_TEXT_ROW(sWebSlidshowImageAdjustNone),
    QF_TEXT_ROW(sWebSlidshowImageAdjustWidth),
    QF_TEXT_ROW(sWebSlidshowImageAdjustHeight),
    QF_TEXT_ROW(sWebMobileMenuEntry1),
    QF_TEXT_ROW(sMenuInsertSpecialSymbolMenu),
    QF_TEXT_ROW(sMenuInsertSpecialSymbolArrowDown),
    QF_TEXT_ROW(sMenuInsertSpecialSymbolNonBreakingSpace),
    QF_TEXT_ROW(sPositionTypeNormal),
    QF_TEXT_ROW(sPublishInternetUploadVideos),
    QF_TEXT_ROW(sWebSlidshowAnimationFade),
    QF_TEXT_ROW(sTextEditShadow),
    QF_TEXT_ROW(sTextShadowDialog),
    QF_TEXT_ROW(sImageTooBigQuestion),
    QF_TEXT_ROW(sImageTooBigCaption),
    QF_TEXT_ROW(sImageTooBigDontAskAgain),
    QF_TEXT_ROW(sPublishInternetUploadOldFiles),
    QF_TEXT_ROW(sMenuFileReloadAllImages),
    QF_TEXT_ROW(sToolNamePasswordProtection),
    QF_TEXT_ROW(sNotePwdProtectHeader),
    QF_TEXT_ROW(sNoteExtensionChangedToPHP),
    QF_TEXT_ROW(sNoteAddedPasswordPage),
    QF_TEXT_ROW(sEditBoxShadow),
    QF_TEXT_ROW(sBoxShadowDialog),
    QF_TEXT_ROW(sMenuViewDevice),
    QF_TEXT_ROW(sMobileMenuModeNone),
    QF_TEXT_ROW(sMobileMenuModeGenerated),
    QF_TEXT_ROW(sMobileMenuModeManual),
    QF_TEXT_ROW(sMobileMenuModeGeneratedDescr),
    QF_TEXT_ROW(sMenuViewMoveMenuEntryUp),
    QF_TEXT_ROW(sMenuViewMoveMenuEntryDown),
    QF_TEXT_ROW(sTableEditMakeSameHeight),
    QF_TEXT_ROW(sChangeElementId),
    QF_TEXT_ROW(sInvalidId),
    QF_TEXT_ROW(sGalleryAspecRatioOriginal),
    QF_TEXT_ROW(sGalleryAspecRatio1_1),
    QF_TEXT_ROW(sGalleryAspecRatio3_2),
    QF_TEXT_ROW(sGalleryAspecRatio4_3),
    QF_TEXT_ROW(sGalleryAspecRatio16_9),
    QF_TEXT_ROW(sToolNameList),
    QF_TEXT_ROW(sToolNameListOrdered),
    QF_TEXT_ROW(sToolNameIndent),
    QF_TEXT_ROW(sToolNameOutdent),
    QF_TEXT_ROW(sToolNamePDF),
    QF_TEXT_ROW(sPDFFileLoadDialogExtensions),
    QF_TEXT_ROW(sLinkTypeTelephone),
    QF_TEXT_ROW(sLinkTypeSMS),
    QF_TEXT_ROW(sOptionsRestoreWindows),
    QF_TEXT_ROW(sToolNameShowInvisibleCharacters),
    QF_TEXT_ROW(sMenuEditSort),
    QF_TEXT_ROW(sMenuEditSortAlphaAsc),
    QF_TEXT_ROW(sMenuEditSortAlphaDesc),
    QF_TEXT_ROW(sPropertyWindowAnimations),
    QF_TEXT_ROW(sToolNameDatePicker),
    QF_TEXT_ROW(sToolTipBorderedArea),
    QF_TEXT_ROW(sToolTipContainerGradient),
    QF_TEXT_ROW(sToolTipContainerColumns),
    QF_TEXT_ROW(sToolTipGradientButton),
    QF_TEXT_ROW(sToolTipImage),
    QF_TEXT_ROW(sToolTipMenu),
    QF_TEXT_ROW(sToolTipImageGallery),
    QF_TEXT_ROW(sToolTipSlideShow),
    QF_TEXT_ROW(sToolTipTable),
    QF_TEXT_ROW(sToolTipYoutubeVideo),
    QF_TEXT_ROW(sToolTipHTML5Audio),
    QF_TEXT_ROW(sToolTipHTML5Video),
    QF_TEXT_ROW(sToolTipNamedAnchor),
    QF_TEXT_ROW(sToolTipTextFreePosition),
    QF_TEXT_ROW(sToolTipImageFreePosition),
    QF_TEXT_ROW(sToolTipGradientButtonFreePos),
    QF_TEXT_ROW(sToolTipH1),
    QF_TEXT_ROW(sToolTipH2),
    QF_TEXT_ROW(sToolTipH3),
    QF_TEXT_ROW(sToolTipForm),
    QF_TEXT_ROW(sToolTipButton),
    QF_TEXT_ROW(sToolTipCheckBox),
    QF_TEXT_ROW(sToolTipRadioButton),
    QF_TEXT_ROW(sToolTipComboBox),
    QF_TEXT_ROW(sToolTipTextEditField),
    QF_TEXT_ROW(sToolTipDatePicker),
    QF_TEXT_ROW(sToolTipHiddenFormField),
    QF_TEXT_ROW(sToolTipJavaScript),
    QF_TEXT_ROW(sToolTipIFrame),
    QF_TEXT_ROW(sToolTipHTML),
    QF_TEXT_ROW(sToolTipPHP),
    QF_TEXT_ROW(sToolTipContentPlaceholder),
    QF_TEXT_ROW(sToolTipPasswordProtection),
    QF_TEXT_ROW(sToolTipQuickTimeVideo),
    QF_TEXT_ROW(sToolTipPDF),
    QF_TEXT_ROW(sToolTipFlash),
    QF_TEXT_ROW(sToolTipJavaApplet),
    QF_TEXT_ROW(sAdvancedSettings),
    QF_TEXT_ROW(sNavOpenModeHover),
    QF_TEXT_ROW(sNavOpenModeTouch),
    QF_TEXT_ROW(sMacPublishSafariFullAccessWarning),
    QF_TEXT_ROW(sButtonIgnore),
};

#undef QF_TEXT_ROW

// The 441 variables defined above and the repeated sPositionTypeNormal make 442. A new text needs
// its definition, its row and this number raised by one; a row lost or doubled by accident stops
// the build here.
static_assert(std::size(kTextRows) == 442);
} // namespace

// Fills three parallel arrays, so that one index gives a text, its key and its variable. It
// appends and does not clear: starting from empty arrays the entries match the table, but a second
// call with the same arrays would add another 442 to each.
void registerTextTable(kem::core::array<const char16_t*>& defaultTexts, kem::core::array<const char*>& keys,
                       kem::core::array<const char16_t**>& variables)
{
    // Rows are numbered from 1 in the table's comment and from 0 in the arrays, so rows 172 and
    // 355 arrive at indexes 171 and 354. Inserting a row in the middle shifts the index of those
    // after it.
    for (const TextRow& row : kTextRows)
    {
        // Copies the pointer and not the characters. If the variable already holds a replacement,
        // that text is what gets recorded as the default.
        defaultTexts.push_back(*row.variable);
        keys.push_back(row.key);
        // The three additions of one pass belong together: leaving one out under some condition
        // would shift that array against the other two from this row on.
        variables.push_back(row.variable);
    }
}
} // namespace kem::texts
