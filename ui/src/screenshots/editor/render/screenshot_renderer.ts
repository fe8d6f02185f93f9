// The screenshot renderer as a module of its own at a fixed address, so that a script in any
// window (the end-to-end tests and the benchmark among them) can render with the code the editor uses.
export { normalize_screenshot_document, new_screenshot_document } from '../model/screenshot_document';
export { background_layout } from './background_layout';
export { analyze_screenshot, compose_screenshot, open_picture, render_annotated_image, render_screenshot_file } from './render_screenshot';
