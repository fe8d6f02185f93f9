import { Camera, MousePointerClick } from 'lucide-react';
import type { FeatureFlags } from '../../desktop/app_config';
import type { CaptureOption } from './record_split_button';

export interface CaptureActions {
  readonly startSopCapture: () => void;
  readonly takeScreenshot: () => void;
}

export interface CapturePlatform {
  readonly sopCaptureOn: boolean;
  /** "Not available on {name} yet". */
  readonly unavailableText: string;
  /** The SOP and screenshot shortcuts as the host registered them, in the platform's words; empty for none. */
  readonly sopShortcut: string;
  readonly screenshotShortcut: string;
}

function with_keys(text: string, keys: string): string {
  return keys === '' ? text : `${text} (${keys})`;
}

/** The top bar's other ways to capture, by the build's flags and what the platform can do. */
export function capture_options(
  flags: Pick<FeatureFlags, 'sop' | 'screenshots'>,
  platform: CapturePlatform,
  actions: CaptureActions,
): readonly CaptureOption[] {
  const options: CaptureOption[] = [];
  if (flags.sop) {
    options.push({
      id: 'sop',
      label: 'Start an SOP capture',
      description: with_keys('Do the task: each click becomes a step', platform.sopShortcut),
      icon: MousePointerClick,
      disabled: !platform.sopCaptureOn,
      reason: platform.sopCaptureOn ? undefined : platform.unavailableText,
      onSelect: actions.startSopCapture,
    });
  }
  if (flags.screenshots) {
    options.push({
      id: 'screenshot',
      label: 'Take a screenshot',
      description: with_keys('Area, window or screen', platform.screenshotShortcut),
      icon: Camera,
      onSelect: actions.takeScreenshot,
    });
  }
  return options;
}
