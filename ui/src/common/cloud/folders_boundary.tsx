import { Component, type ReactNode } from 'react';

interface State {
  readonly failed: boolean;
}

/**
 * Draws its children until one of them fails, then nothing from then on: a failing backend
 * subscription takes away only its own piece of the frame (a badge, a watcher, a banner).
 */
interface Props {
  /** Hears the failure, so the screen can say its cloud part is missing. */
  readonly onFailure?: (() => void) | undefined;
  readonly children: ReactNode;
}

export class FoldersBoundary extends Component<Props, State> {
  override state: State = { failed: false };

  static getDerivedStateFromError(): State {
    return { failed: true };
  }

  override componentDidCatch(error: unknown): void {
    console.warn('Vantorix folders unavailable:', error instanceof Error ? error.message : String(error));
    this.props.onFailure?.();
  }

  override render(): ReactNode {
    return this.state.failed ? null : this.props.children;
  }
}
