/*
 * The FreeType modules the browser build registers: the game's one font is TrueType (DejaVu Sans
 * Bold), read by the TrueType driver with its own bytecode hinter and drawn anti-aliased by the
 * smooth renderer. The other drivers (Type 1, CFF, CID, PFR, Type 42, Windows, PCF and BDF fonts),
 * the automatic hinter, and the monochrome, SDF and SVG renderers are left out, so the linker
 * leaves their code out of the WebAssembly. scripts/web-deps hands this file to FreeType's build as
 * FT_CONFIG_MODULES_H.
 */
FT_USE_MODULE(FT_Driver_ClassRec, tt_driver_class)
FT_USE_MODULE(FT_Module_Class, psnames_module_class)
FT_USE_MODULE(FT_Module_Class, sfnt_module_class)
FT_USE_MODULE(FT_Renderer_Class, ft_smooth_renderer_class)
