export { AreaPickerView } from './area_picker_view';
export { CameraPreviewView } from './camera_preview_view';
export { CountdownView } from './countdown_view';
export { RecorderBarView } from './recorder_bar_view';
export { RecordingMaskView } from './recording_mask_view';
export { TeleprompterView } from './teleprompter_view';
export { WindowPickerView } from './window_picker_view';
