// Debian's chromium as the web tier and the browser benchmark start it:
// headless, drawing with SwiftShader (software, as llvmpipe is for the
// desktop), sound allowed without a gesture.
export const CHROMIUM = process.env.QUARNEL_CHROMIUM || '/usr/bin/chromium';
export const CHROMIUM_ARGS = ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
  '--no-first-run', '--autoplay-policy=no-user-gesture-required', '--window-size=1400,1100'];
export const VIEWPORT = { width: 1400, height: 1100 };
