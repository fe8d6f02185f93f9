/** The name the editor shows for a camera view. */
export function camera_view_label(view: unknown): string {
  switch (view) {
    case 'camera':
      return 'Fullscreen camera';
    case 'split':
      return 'Split screen';
    case 'screen':
      return 'Screen only';
    case 'cutout':
      return 'Camera cutout';
    default:
      return 'Camera overlay';
  }
}
