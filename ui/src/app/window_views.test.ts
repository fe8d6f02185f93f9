import { describe, expect, it } from 'vitest';
import { select_window_view } from './window_views';

describe('select_window_view', () => {
  it.each([
    ['', 'MainWindow'],
    ['#', 'MainWindow'],
    ['#settings', 'MainWindow'],
    ['#/library', 'MainWindow'],
    ['#recorder', 'RecorderBarView'],
    ['#recorder?mode=gif', 'RecorderBarView'],
    ['#recording-mask?hole=10,10,200,100', 'RecordingMaskView'],
    ['#area-picker?display=2&purpose=text', 'AreaPickerView'],
    ['#camera-preview?device=abc', 'CameraPreviewView'],
    ['#window-picker', 'WindowPickerView'],
    ['#countdown?n=3', 'CountdownView'],
    ['#scroll-capture', 'ScrollCaptureView'],
    ['#teleprompter', 'TeleprompterView'],
    ['#screenshot-editor?path=%2Ftmp%2Fa.png', 'ScreenshotEditorView'],
    ['#text-toast', 'TextToastView'],
    ['#capture-stack', 'CaptureStackView'],
    ['#sop-pill', 'SopPillView'],
    // A prefix must start the fragment and match its case.
    ['#Recorder', 'MainWindow'],
    ['#x#recorder', 'MainWindow'],
    ['recorder', 'MainWindow'],
  ])('fragment %j shows %s', (hash, view) => {
    expect(select_window_view(hash)).toBe(view);
  });
});
