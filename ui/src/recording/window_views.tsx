import { emptyView } from '../common/ui/empty_view';

// The recording windows' views; each reads its own parameters from the fragment's query when built.
export const RecorderBarView = emptyView('RecorderBarView');
export const AreaPickerView = emptyView('AreaPickerView');
export const CameraPreviewView = emptyView('CameraPreviewView');
export const WindowPickerView = emptyView('WindowPickerView');
export const RecordingMaskView = emptyView('RecordingMaskView');
export const CountdownView = emptyView('CountdownView');
export const TeleprompterView = emptyView('TeleprompterView');
