/*
 * Supplies printer descriptions as PPD text for three different printers. Two are constant byte
 * arrays held in raw strings; the third is built on each call by cutting the tray entries out of
 * the office laser's text and putting others in their place. An edit to the office laser outside
 * those entries therefore changes the copy room's printer as well, and the two markers that bound
 * them must stay in the text, in their present order. Within each option block the default names a
 * choice of that block, and a new or renamed choice has to keep it so.
 */
#pragma once

#include <QByteArray>

namespace reportswindows_tests {

// Two PostScript printers' driver descriptions, whose jobs go to the backend
// as the program makes them (the PDF passes through unfiltered).

// The office's laser: five sizes, four trays without an automatic one (it
// feeds from Tray 2 unless told), two-sided printing, colour and grey.
inline const QByteArray OfficeLaserDescription = R"PPD(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "OFFICE.PPD"
*Manufacturer: "Example"
*Product: "(Office Laser)"
*ModelName: "Example Office Laser"
*ShortNickName: "Example Office Laser"
*NickName: "Example Office Laser"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: True
*DefaultColorSpace: RGB
*FileSystem: False
*Throughput: "20"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsFilter: "application/pdf 0 -"
*OpenUI *PageSize/Page Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: A4
*PageSize A4/A4: "<</PageSize[595 842]>>setpagedevice"
*PageSize Letter/US Letter: "<</PageSize[612 792]>>setpagedevice"
*PageSize Legal/US Legal: "<</PageSize[612 1008]>>setpagedevice"
*PageSize A5/A5: "<</PageSize[420 595]>>setpagedevice"
*PageSize EnvDL/Envelope DL: "<</PageSize[312 624]>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: A4
*PageRegion A4/A4: "<</PageSize[595 842]>>setpagedevice"
*PageRegion Letter/US Letter: "<</PageSize[612 792]>>setpagedevice"
*PageRegion Legal/US Legal: "<</PageSize[612 1008]>>setpagedevice"
*PageRegion A5/A5: "<</PageSize[420 595]>>setpagedevice"
*PageRegion EnvDL/Envelope DL: "<</PageSize[312 624]>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: A4
*ImageableArea A4/A4: "12 12 583 830"
*ImageableArea Letter/US Letter: "12 12 600 780"
*ImageableArea Legal/US Legal: "12 12 600 996"
*ImageableArea A5/A5: "12 12 408 583"
*ImageableArea EnvDL/Envelope DL: "12 12 300 612"
*DefaultPaperDimension: A4
*PaperDimension A4/A4: "595 842"
*PaperDimension Letter/US Letter: "612 792"
*PaperDimension Legal/US Legal: "612 1008"
*PaperDimension A5/A5: "420 595"
*PaperDimension EnvDL/Envelope DL: "312 624"
*OpenUI *InputSlot/Paper Source: PickOne
*OrderDependency: 20 AnySetup *InputSlot
*DefaultInputSlot: Tray2
*InputSlot Tray1/Tray 1: "<</MediaPosition 1>>setpagedevice"
*InputSlot Tray2/Tray 2: "<</MediaPosition 2>>setpagedevice"
*InputSlot Tray3/Tray 3: "<</MediaPosition 3>>setpagedevice"
*InputSlot Manual/Manual Feed: "<</ManualFeed true>>setpagedevice"
*CloseUI: *InputSlot
*OpenUI *Duplex/Two-Sided: PickOne
*OrderDependency: 30 AnySetup *Duplex
*DefaultDuplex: None
*Duplex None/Off: "<</Duplex false>>setpagedevice"
*Duplex DuplexNoTumble/Long Edge: "<</Duplex true /Tumble false>>setpagedevice"
*Duplex DuplexTumble/Short Edge: "<</Duplex true /Tumble true>>setpagedevice"
*CloseUI: *Duplex
*OpenUI *ColorModel/Color Mode: PickOne
*OrderDependency: 40 AnySetup *ColorModel
*DefaultColorModel: RGB
*ColorModel RGB/Color: "<</ProcessColorModel /DeviceRGB>>setpagedevice"
*ColorModel Gray/Grayscale: "<</ProcessColorModel /DeviceGray>>setpagedevice"
*CloseUI: *ColorModel
*DefaultFont: Courier
*Font Courier: Standard "(001.004)" Standard ROM
)PPD";

// The front desk's printer: four sizes, an automatic feed among its three
// sources, one-sided only, colour and grey under words of its own.
inline const QByteArray FrontDeskDescription = R"PPD(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "FRONT.PPD"
*Manufacturer: "Example"
*Product: "(Front Desk)"
*ModelName: "Example Front Desk"
*ShortNickName: "Example Front Desk"
*NickName: "Example Front Desk"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: True
*DefaultColorSpace: CMYK
*FileSystem: False
*Throughput: "8"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsFilter: "application/pdf 0 -"
*OpenUI *PageSize/Page Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: Letter
*PageSize Letter/Letter: "<</PageSize[612 792]>>setpagedevice"
*PageSize Legal/Legal: "<</PageSize[612 1008]>>setpagedevice"
*PageSize A4/A4: "<</PageSize[595 842]>>setpagedevice"
*PageSize Executive/Executive: "<</PageSize[522 756]>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: Letter
*PageRegion Letter/Letter: "<</PageSize[612 792]>>setpagedevice"
*PageRegion Legal/Legal: "<</PageSize[612 1008]>>setpagedevice"
*PageRegion A4/A4: "<</PageSize[595 842]>>setpagedevice"
*PageRegion Executive/Executive: "<</PageSize[522 756]>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: Letter
*ImageableArea Letter/Letter: "18 18 594 774"
*ImageableArea Legal/Legal: "18 18 594 990"
*ImageableArea A4/A4: "18 18 577 824"
*ImageableArea Executive/Executive: "18 18 504 738"
*DefaultPaperDimension: Letter
*PaperDimension Letter/Letter: "612 792"
*PaperDimension Legal/Legal: "612 1008"
*PaperDimension A4/A4: "595 842"
*PaperDimension Executive/Executive: "522 756"
*OpenUI *InputSlot/Paper Source: PickOne
*OrderDependency: 20 AnySetup *InputSlot
*DefaultInputSlot: Auto
*InputSlot Auto/Automatically Select: ""
*InputSlot Upper/Main Tray: "<</MediaPosition 0>>setpagedevice"
*InputSlot Envelope/Envelope Feeder: "<</MediaPosition 1>>setpagedevice"
*CloseUI: *InputSlot
*OpenUI *ColorModel/Output: PickOne
*OrderDependency: 40 AnySetup *ColorModel
*DefaultColorModel: CMYK
*ColorModel CMYK/Full Color: "<</ProcessColorModel /DeviceCMYK>>setpagedevice"
*ColorModel KGray/Black and White: "<</ProcessColorModel /DeviceGray>>setpagedevice"
*CloseUI: *ColorModel
*DefaultFont: Courier
*Font Courier: Standard "(001.004)" Standard ROM
)PPD";

// The copy room's printer: the office laser's driver as another maker wrote
// it, whose upper tray is listed twice, the second time under another name,
// and is the one it feeds from unless told.
inline QByteArray CopyRoomDescription() {
    // Works on a copy, since the office laser's text is constant and other users need it
    // unchanged. The model and nickname lines come along as they are, so both descriptions call
    // themselves "Example Office Laser", and a test has to tell the two printers apart by
    // something else.
    QByteArray description = OfficeLaserDescription;
    // The cut starts at the default line, not at the first tray, so that the old default, Tray2,
    // goes too. Left in, it would name a tray that the new list no longer has. The *OpenUI and
    // *OrderDependency lines stand before this point and stay.
    const qsizetype from = description.indexOf("*DefaultInputSlot:");
    // The option's keyword is part of the search because the closing lines of PageSize and
    // PageRegion come earlier in the text. A search for "*CloseUI" alone would stop at the first
    // of them, ahead of the start of the cut, and make its length negative. The closing line
    // itself is kept and closes the new entries.
    const qsizetype to = description.indexOf("*CloseUI: *InputSlot");
    // Both markers must have been found, as indexOf gives -1 for a missing one. The new text may
    // be longer or shorter than the old, for only the old length, to - from, decides what is cut.
    // It ends with a line break, so *CloseUI still begins a line of its own. The result has five
    // tray lines but four keywords: Upper comes twice, as "Upper Tray" and as "Tray 1 (Upper)",
    // both with MediaPosition 1.
    return description.replace(from, to - from, R"PPD(*DefaultInputSlot: Upper
*InputSlot Upper/Upper Tray: "<</MediaPosition 1>>setpagedevice"
*InputSlot Lower/Lower Tray: "<</MediaPosition 2>>setpagedevice"
*InputSlot Manual/Manual Feed: "<</ManualFeed true>>setpagedevice"
*InputSlot Upper/Tray 1 (Upper): "<</MediaPosition 1>>setpagedevice"
*InputSlot Tray5/Tray 5: "<</MediaPosition 5>>setpagedevice"
)PPD");
}

}  // namespace reportswindows_tests
