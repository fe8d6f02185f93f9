// The camera layouts and the camera layer as one module at a fixed address of the built interface
// (see vite.config.ts), so that a script in any window, the end-to-end tests and benchmarks among
// them, lays out and draws the camera with the code the preview and exporters use.
export { camera_layout_frame, split_weight, needs_cutout } from './camera_layout';
export { draw_camera_layer } from './camera_layer';
export { get_cutout_renderer, draw_cutout, create_cutout_renderer } from './camera_cutout';
