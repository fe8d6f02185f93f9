import type { ComponentType } from 'react';
import {
  AreaPickerView,
  CameraPreviewView,
  CountdownView,
  RecorderBarView,
  RecordingMaskView,
  TeleprompterView,
  WindowPickerView,
} from '../recording/window_views';
import { CaptureStackView, ScreenshotEditorView, ScrollCaptureView, TextToastView } from '../screenshots/window_views';
import { SopPillView } from '../sop/window_views';
import { useWindowReadyMark } from '../desktop/window_ready';
import { MainWindow } from './main_window';
import type { WindowViewName } from './window_views';

const VIEW_COMPONENTS: Readonly<Record<WindowViewName, ComponentType>> = {
  RecorderBarView,
  AreaPickerView,
  CameraPreviewView,
  WindowPickerView,
  RecordingMaskView,
  CountdownView,
  ScrollCaptureView,
  TeleprompterView,
  ScreenshotEditorView,
  TextToastView,
  CaptureStackView,
  SopPillView,
  MainWindow,
};

/** Draws the window's view, chosen once when the window starts, and marks the window ready once it is mounted. */
export function WindowView({ view }: { readonly view: WindowViewName }) {
  useWindowReadyMark();
  const View = VIEW_COMPONENTS[view];
  return <View />;
}
