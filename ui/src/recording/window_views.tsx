import { emptyView } from '../common/ui/empty_view';

export { AreaPickerView } from './area_picker_view';
export { CountdownView } from './countdown_view';
export { RecorderBarView } from './recorder_bar_view';
export { RecordingMaskView } from './recording_mask_view';
export { TeleprompterView } from './teleprompter_view';
export { WindowPickerView } from './window_picker_view';

// The recording windows' views; each reads its own parameters from the fragment's query when built.
export const CameraPreviewView = emptyView('CameraPreviewView');
